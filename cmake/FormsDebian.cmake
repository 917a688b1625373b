# The suite as one Debian package, installed to /usr: cmake --build <build> --target package makes
# forms-suite_<version>_<architecture>.deb in the build, its dependencies read by dpkg-shlibdeps
# from the libraries its programs link, the programs and libraries stripped.

# What Debian wants of every package beside its files: the copyright file and the changelog
# (compressed as Debian compresses it), and a manual page for the command it puts on the path.
set(FORMS_DOC_FOLDER ${CMAKE_INSTALL_DATADIR}/doc/forms-suite)
set(package_files ${PROJECT_SOURCE_DIR}/desktop/package)
set(compressed "")
foreach(file changelog forms-suite.1)
  set(copy ${CMAKE_BINARY_DIR}/package/${file})
  add_custom_command(OUTPUT ${copy}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${package_files}/${file} ${copy}
                     COMMAND gzip -9nf ${copy}
                     DEPENDS ${package_files}/${file} VERBATIM)
  list(APPEND compressed ${copy}.gz)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${compressed})
install(FILES ${package_files}/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${FORMS_DOC_FOLDER})
install(FILES ${CMAKE_BINARY_DIR}/package/forms-suite.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(FORMS_PACKAGE_MAINTAINER "Forms Suite maintainers <maintainers@users.noreply.c-seed-032999c1.example>"
    CACHE STRING "The Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME forms-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small programs for learning how a forms program works")
# The install runs under DESTDIR with the prefix /usr, so that what it writes for its prefix (the
# desktop entries' Exec, the menu file's folder) names /usr and not the folder the package is made in.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FORMS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis is the summary; this is the rest of the description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Twenty-six small desktop programs, each opening one window of fixed layout
that shows one facility of a forms program: pictures, several windows, combo
boxes, option buttons, check boxes, scroll bars, shapes, timers, menus and
toolbars, message and input boxes, drawing with points, lines, circles and the
mouse, idle-time and interruptible loops, and the lifetime of variables. The
gallery lists them, shows each one's source and traces what happens inside it.
.
The forms runtime they stand on, a C++20 library on Qt 6 Widgets, comes with
its headers, its test driver, a CMake package and a pkg-config file, to build
programs of one's own on.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# A window needs Qt's platform plugins, which no library names; the beep's sound, the fonts the
# layouts were measured with, and what a program of one's own is built with are welcome beside it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse, sound-theme-freedesktop, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, g++, qt6-base-dev, libgtest-dev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${package_files}/conffiles ${package_files}/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Making the package installs the build into a folder of its own, which writes the build's install
# manifest; the user's own install keeps its manifest, by which the uninstall target removes it.
set(manifest ${CMAKE_BINARY_DIR}/install_manifest.txt)
set(kept ${CMAKE_BINARY_DIR}/package/users_install_manifest.txt)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/package/keep_manifest.cmake CONTENT
"file(REMOVE [==[${kept}]==])
if(EXISTS [==[${manifest}]==])
  file(COPY_FILE [==[${manifest}]==] [==[${kept}]==])
endif()
")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/package/restore_manifest.cmake CONTENT
"if(EXISTS [==[${kept}]==])
  file(RENAME [==[${kept}]==] [==[${manifest}]==])
else()
  file(REMOVE [==[${manifest}]==])
endif()
")
set(CPACK_INSTALL_SCRIPTS ${CMAKE_BINARY_DIR}/package/keep_manifest.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/package/restore_manifest.cmake)
include(CPack)
