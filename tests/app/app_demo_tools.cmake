# app_demo_tools.cmake: the picture tools of the program's windows (not
# tests), each an executable of tests/app/tools/ beside the test executables.
function(velquen_app_picture_tool name source)
  velquen_test_tool(${name} SOURCES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tools/${source} LIBS velquen_app)
endfunction()
