# cadview_tools.cmake: a small program of the CAD view window (not a test):
# the maker of its menus' pictures for review.
add_executable(velquen_cadview_demo ${CMAKE_CURRENT_LIST_DIR}/tools/CadViewDemo.cpp)
target_link_libraries(velquen_cadview_demo PRIVATE velquen_app)
set_target_properties(velquen_cadview_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
velquen_test_definitions(velquen_cadview_demo)
add_dependencies(velquen_cadview_demo velquen_data)
foreach(lib velquen_engine velquen_conv velquen_archive)
  if(TARGET ${lib})
    add_dependencies(velquen_cadview_demo ${lib})
  endif()
endforeach()
