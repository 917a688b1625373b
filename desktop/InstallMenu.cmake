# Installs the suite's menu file where desktops read merged menus from, for the prefix being
# installed to: the system's /etc/xdg for /usr; the user's own configuration for ~/.local; else
# <prefix>/etc/xdg, which a desktop reads when it is among XDG_CONFIG_DIRS. Included at install
# time with FORMS_MENU set to the menu file.

if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(config /etc/xdg)
elseif(DEFINED ENV{HOME} AND CMAKE_INSTALL_PREFIX STREQUAL "$ENV{HOME}/.local")
  set(config "$ENV{HOME}/.config")
  if(DEFINED ENV{XDG_CONFIG_HOME} AND IS_ABSOLUTE "$ENV{XDG_CONFIG_HOME}")
    set(config "$ENV{XDG_CONFIG_HOME}")
  endif()
else()
  set(config "${CMAKE_INSTALL_PREFIX}/etc/xdg")
endif()
file(INSTALL DESTINATION "${config}/menus/applications-merged" TYPE FILE FILES "${FORMS_MENU}")
