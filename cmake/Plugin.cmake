# add_report_plugin(NAME source...): one deliverable as its own shared library.
# The registration unit is compiled in; a version script exports only Imprimir
# and ClassDll. The deliverable's layout (NAME.toml beside its sources) and its
# parameter definitions (NAME.params.toml) are copied next to the library,
# where the host looks for them.
function(add_report_plugin name)
  add_library(${name} MODULE ${ARGN} $<TARGET_OBJECTS:report_frame>)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN"
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/frame/exports.map)
  target_link_libraries(${name} PRIVATE reporthost)
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--version-script=${PROJECT_SOURCE_DIR}/frame/exports.map)
  set(copied_files)
  foreach(file ${name}.toml ${name}.params.toml)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    if(EXISTS ${source})
      set(copied ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${file})
      add_custom_command(OUTPUT ${copied}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${copied}
        DEPENDS ${source})
      list(APPEND copied_files ${copied})
    endif()
  endforeach()
  if(copied_files)
    add_custom_target(${name}_layout DEPENDS ${copied_files})
    add_dependencies(${name} ${name}_layout)
  endif()
endfunction()

# add_report_test(NAME PLUGIN source...): a report's tests, run through the
# real plug-in and host against scratch Firebird databases.
function(add_report_test name plugin)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE test_support GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_dependencies(${name} ${plugin})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
