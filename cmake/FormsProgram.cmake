# forms_add_program(<Name> SOURCES <files> [PICTURES <files>] [TESTS <files>])
#
# A program of the suite: its forms as a library, the program itself from main.cpp beside them,
# and its test. PICTURES are built into the program, where embeddedPicture("<file name>") finds them.
function(forms_add_program name)
  cmake_parse_arguments(PROGRAM "" "" "SOURCES;PICTURES;TESTS" ${ARGN})
  add_library(${name}_forms STATIC ${PROGRAM_SOURCES})
  target_link_libraries(${name}_forms PUBLIC forms_runtime)
  if(PROGRAM_PICTURES)
    foreach(picture IN LISTS PROGRAM_PICTURES)
      get_filename_component(alias ${picture} NAME)
      set_source_files_properties(${picture} PROPERTIES QT_RESOURCE_ALIAS ${alias})
    endforeach()
    qt_add_resources(${name}_forms ${name}_pictures PREFIX /pictures FILES ${PROGRAM_PICTURES})
  endif()

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_forms)

  if(PROGRAM_TESTS)
    add_executable(${name}_tests ${PROGRAM_TESTS})
    target_link_libraries(${name}_tests PRIVATE ${name}_forms forms_testing)
    forms_discover_tests(${name}_tests)
  endif()
endfunction()

# Tests run headless on Qt's offscreen platform.
function(forms_discover_tests target)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
