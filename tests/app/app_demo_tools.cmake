# app_demo_tools.cmake: the picture tools of the program's windows (not
# tests), each an executable of tests/app/tools/ beside the test executables.
function(velquen_app_picture_tool name source)
  add_executable(${name} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tools/${source})
  target_link_libraries(${name} PRIVATE velquen_app)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
  velquen_test_definitions(${name})
  add_dependencies(${name} velquen_data)
  velquen_needs_program_libraries(${name})
endfunction()
