# The runtime as a package others build on: find_package(Forms CONFIG) for CMake, forms.pc for
# pkg-config. Both find everything relative to where they are installed, so that
# cmake --install --prefix can put them anywhere.
include(CMakePackageConfigHelpers)
set(FORMS_QT_VERSION ${Qt6_VERSION})
configure_file(cmake/FormsConfig.cmake.in ${CMAKE_BINARY_DIR}/package/FormsConfig.cmake @ONLY)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/FormsConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT FormsTargets NAMESPACE Forms:: DESTINATION ${FORMS_PACKAGE_FOLDER})
set(package_files cmake/FormsDesktop.cmake cmake/FormsProgram.cmake cmake/FormsInstallEntry.cmake
                  cmake/forms-runtime-icon.svg)
install(FILES ${CMAKE_BINARY_DIR}/package/FormsConfig.cmake ${CMAKE_BINARY_DIR}/package/FormsConfigVersion.cmake
              ${package_files}
        DESTINATION ${FORMS_PACKAGE_FOLDER})
# The build's package folder is the same package for the runtime of this build, so that the gallery
# run from a build builds the copies of programs it makes on it (-DForms_DIR=<build>/package).
export(TARGETS forms_runtime forms_runtime_seam forms_testing forms_icons NAMESPACE Forms::
       FILE ${CMAKE_BINARY_DIR}/package/FormsTargets.cmake)
foreach(file IN LISTS package_files)
  configure_file(${file} ${CMAKE_BINARY_DIR}/package/ COPYONLY)
endforeach()

file(RELATIVE_PATH FORMS_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" FORMS_PC_PREFIX "${FORMS_PC_PREFIX}")
configure_file(cmake/forms.pc.in ${CMAKE_BINARY_DIR}/package/forms.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/forms.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
