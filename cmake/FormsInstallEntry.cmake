# Writes one desktop entry for the prefix being installed to, and installs it. Included at install
# time by the script forms_desktop_entry generates, which sets the ENTRY_ variables.

set(program "${CMAKE_INSTALL_PREFIX}/${ENTRY_PROGRAM}")
# Exec takes the path in quotes, so that a prefix with blanks works; the characters that would
# need escapes beyond that are refused rather than written wrong.
if(program MATCHES "[\"`$\\%\n]")
  message(FATAL_ERROR "The desktop entries cannot name a program under ${CMAKE_INSTALL_PREFIX}: "
                      "choose a prefix without \" ` $ \\ or %")
endif()

file(WRITE "${ENTRY_FOLDER}/${ENTRY_ID}.desktop"
"[Desktop Entry]
Type=Application
Version=1.4
Name=${ENTRY_NAME}
GenericName=${ENTRY_GENERIC}
Comment=${ENTRY_COMMENT}
Exec=\"${program}\"
Icon=${ENTRY_ICON}
Terminal=false
StartupWMClass=${ENTRY_WINDOW_CLASS}
Categories=${ENTRY_CATEGORIES};
Keywords=${ENTRY_KEYWORDS};
")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ENTRY_DESTINATION}" TYPE FILE FILES "${ENTRY_FOLDER}/${ENTRY_ID}.desktop")
