# How the suite meets a desktop: the gallery's description of each program, desktop entries,
# icons in the freedesktop icon theme, and where an install puts everything.
include(GNUInstallDirs)

# The suite's own build and a program built against the installed suite include this file alike;
# the files it uses at install time lie beside it.
set(FORMS_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# An install keeps every program, the gallery and what the programs read beside them in one
# program folder; the programs' sources go with the rest of the suite's data.
set(FORMS_PROGRAM_FOLDER ${CMAKE_INSTALL_LIBEXECDIR}/forms-suite)
set(FORMS_SOURCE_FOLDER ${CMAKE_INSTALL_DATADIR}/forms-suite/source)
# The runtime's CMake package, for programs of one's own.
set(FORMS_PACKAGE_FOLDER ${CMAKE_INSTALL_LIBDIR}/cmake/Forms)
# Installed, a program finds the one shared runtime from where it stands, under any prefix.
file(RELATIVE_PATH FORMS_RUNTIME_FROM_PROGRAMS /${FORMS_PROGRAM_FOLDER} /${CMAKE_INSTALL_LIBDIR})
# The icons the build draws, in the icon theme's layout: <size>/apps/<name>.png.
set(FORMS_ICON_THEME ${CMAKE_BINARY_DIR}/share/icons/hicolor)

# The groups of programs, in the order the gallery shows them: the heading, and the desktop
# menu's category.
set(FORMS_GROUPS Pictures Controls Drawing Dialogs)
set(FORMS_GROUP_Pictures "Picture and window demos")
set(FORMS_GROUP_Controls "Control demos")
set(FORMS_GROUP_Drawing "Drawing demos")
set(FORMS_GROUP_Dialogs "Dialog and language demos")
# The order the gallery suggests to learn in, each program adding one idea to those before it: one
# event and its answer, then controls with a value, the language, dialogs, scroll bars, the mouse,
# the timer, menus and several windows, and last the loops that run events of their own.
set(FORMS_LEARNING_ORDER Plainsum Glintor Huecycle Tickwen Radivo Listora Sumvoke Mulvoke Varlume Slotvec
    Numquery Askalo Slidehue Contora Streakle Plumora Clickrim Scrawlo Beeptick Dotspray Fetchly Tooldeck
    Trivane Tallyvo Haltera Lullwheel)

# The sizes every icon is drawn at, for menus, docks and launchers; a picture of the suite's own
# comes scalable too.
set(FORMS_ICON_SIZES 16 22 24 32 48 64 128 256)
# The runtime's own icon, scalable: the small window with its caption bar that the runtime draws.
set(FORMS_RUNTIME_SCALABLE_ICON ${FORMS_CMAKE_DIR}/forms-runtime-icon.svg)

# forms_draw_icon(<icon name> [FROM <icon file>] [SCALABLE <svg file>])
#
# Draws the icon file, or the runtime's own icon, at every size into the build's icon theme under
# <icon name>, once per build, and installs those and the scalable picture into the icon theme.
function(forms_draw_icon icon_name)
  cmake_parse_arguments(PARSE_ARGV 1 DRAW "" "FROM;SCALABLE" "")
  if(TARGET ${icon_name}_icon)
    return()
  endif()
  set(images "")
  foreach(size IN LISTS FORMS_ICON_SIZES)
    set(image ${FORMS_ICON_THEME}/${size}x${size}/apps/${icon_name}.png)
    list(APPEND images ${image})
    install(FILES ${image} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  if(DRAW_SCALABLE)
    install(FILES ${DRAW_SCALABLE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${icon_name}.svg)
  endif()
  list(JOIN FORMS_ICON_SIZES "," sizes)
  add_custom_command(OUTPUT ${images}
                     COMMAND Forms::icons ${FORMS_ICON_THEME} ${icon_name} ${sizes} ${DRAW_FROM}
                     DEPENDS Forms::icons ${DRAW_FROM} VERBATIM)
  add_custom_target(${icon_name}_icon ALL DEPENDS ${images})
  set_property(GLOBAL APPEND PROPERTY FORMS_ICONS "${icon_name}=${DRAW_FROM}")
endfunction()

# forms_desktop_entry(<target> ID <entry id> NAME <name> GENERIC <generic name> COMMENT <comment>
#                     CATEGORIES <categories> KEYWORDS <words> [ICON <icon file> [SCALABLE <svg file>]]
#                     [WINDOW_CLASS <class>])
#
# Installs the executable target into the program folder, its icon (the icon file's images, or the
# runtime's icon) and a desktop entry <entry id>.desktop that starts it. The entry is written at
# install time, since only then is the prefix known. Its StartupWMClass, by which a dock knows the
# program's windows, is the class of those windows: the application's name, which is the program
# file's name unless the program names itself otherwise (WINDOW_CLASS).
function(forms_desktop_entry target)
  cmake_parse_arguments(PARSE_ARGV 1 ENTRY "" "ID;NAME;GENERIC;COMMENT;ICON;SCALABLE;WINDOW_CLASS" "CATEGORIES;KEYWORDS")
  if(ENTRY_ICON)
    set(icon_name ${ENTRY_ID})
    get_filename_component(icon_file ${ENTRY_ICON} ABSOLUTE)
    set(draw FROM ${icon_file})
    if(ENTRY_SCALABLE)
      get_filename_component(scalable ${ENTRY_SCALABLE} ABSOLUTE)
      list(APPEND draw SCALABLE ${scalable})
    endif()
  elseif(FORMS_INSTALLED_PACKAGE)
    # A program built on the installed suite is installed on its own: it brings the runtime's
    # icon under its own name rather than replacing the suite's.
    set(icon_name ${ENTRY_ID})
    set(draw SCALABLE ${FORMS_RUNTIME_SCALABLE_ICON})
  else()
    set(icon_name forms-suite-program)
    set(draw SCALABLE ${FORMS_RUNTIME_SCALABLE_ICON})
  endif()
  forms_draw_icon(${icon_name} ${draw})
  add_dependencies(${target} ${icon_name}_icon)
  if(NOT ENTRY_WINDOW_CLASS)
    set(ENTRY_WINDOW_CLASS ${target})
  endif()

  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${FORMS_RUNTIME_FROM_PROGRAMS}")
  install(TARGETS ${target} DESTINATION ${FORMS_PROGRAM_FOLDER})
  list(JOIN ENTRY_CATEGORIES ";" categories)
  list(JOIN ENTRY_KEYWORDS ";" keywords)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_entry.cmake)
  file(CONFIGURE OUTPUT ${script} @ONLY CONTENT
"# Generated by forms_desktop_entry: writes and installs the desktop entry of @target@.
set(ENTRY_ID [==[@ENTRY_ID@]==])
set(ENTRY_NAME [==[@ENTRY_NAME@]==])
set(ENTRY_GENERIC [==[@ENTRY_GENERIC@]==])
set(ENTRY_COMMENT [==[@ENTRY_COMMENT@]==])
set(ENTRY_CATEGORIES [==[@categories@]==])
set(ENTRY_KEYWORDS [==[@keywords@]==])
set(ENTRY_ICON [==[@icon_name@]==])
set(ENTRY_WINDOW_CLASS [==[@ENTRY_WINDOW_CLASS@]==])
set(ENTRY_PROGRAM [==[@FORMS_PROGRAM_FOLDER@/@target@]==])
set(ENTRY_DESTINATION [==[@CMAKE_INSTALL_DATADIR@/applications]==])
set(ENTRY_FOLDER [==[@CMAKE_CURRENT_BINARY_DIR@/desktop]==])
include([==[@FORMS_CMAKE_DIR@/FormsInstallEntry.cmake]==])
")
  install(SCRIPT ${script})
endfunction()

# forms_add_to_desktop(<Name> GROUP <group> SHOWS <words> ABOUT <sentence> TRY <sentence>
#                      [ICON <icon file>] SOURCES <absolute paths>)
#
# What forms_add_program does beyond building: the description the gallery lists the program by,
# beside the built program and in the installed program folder, the program's sources for the
# gallery to show, and its desktop entry and icon.
function(forms_add_to_desktop name)
  cmake_parse_arguments(PARSE_ARGV 1 ABOUT "" "GROUP;SHOWS;ABOUT;TRY;ICON" "SOURCES")
  list(FIND FORMS_GROUPS ${ABOUT_GROUP} group_order)
  set(heading ${FORMS_GROUP_${ABOUT_GROUP}})
  # 0 for a program outside the suggested order.
  list(FIND FORMS_LEARNING_ORDER ${name} step)
  math(EXPR step "${step} + 1")
  set(description
"# What the gallery shows of ${name}; written by forms_add_program. A relative Source is relative to this file.
Name=${name}
Group=${heading}
GroupOrder=${group_order}
Step=${step}
Shows=${ABOUT_SHOWS}
About=${ABOUT_ABOUT}
Try=${ABOUT_TRY}
")
  # Built: the sources where they stand. Installed: the copies that go with the install.
  set(built "${description}")
  set(installed "${description}")
  file(RELATIVE_PATH installed_sources /${FORMS_PROGRAM_FOLDER} /${FORMS_SOURCE_FOLDER}/${name})
  foreach(source IN LISTS ABOUT_SOURCES)
    get_filename_component(file_name ${source} NAME)
    string(APPEND built "Source=${source}\n")
    string(APPEND installed "Source=${installed_sources}/${file_name}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.program CONTENT "${built}")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/installed/${name}.program CONTENT "${installed}")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/installed/${name}.program DESTINATION ${FORMS_PROGRAM_FOLDER})
  # The whole program folder, so that the gallery can copy the program from an install too.
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/ DESTINATION ${FORMS_SOURCE_FOLDER}/${name})

  string(TOLOWER ${name} id)
  if(ABOUT_ICON)
    set(icon ICON ${ABOUT_ICON})
  endif()
  # A program's entry names the suite's categories only: the suite's menu file puts it in the
  # programs' submenu, and a main category such as Education would put it loose in that menu too,
  # since a menu file merged into a desktop's menu cannot take out what the desktop's menu takes in.
  forms_desktop_entry(${name} ID forms-suite-${id} NAME ${name} GENERIC "Forms demo: ${ABOUT_SHOWS}"
                      COMMENT "${ABOUT_ABOUT}" CATEGORIES X-FormsSuite X-FormsSuite-Program X-FormsSuite-${ABOUT_GROUP}
                      KEYWORDS forms demo "${ABOUT_SHOWS}" ${icon})
endfunction()
