# definitions_tools.cmake: a small program of the definitions editor (not a
# test): the maker of its pictures for review.
add_executable(velquen_definitions_demo ${CMAKE_CURRENT_LIST_DIR}/tools/DefinitionsDemo.cpp)
target_link_libraries(velquen_definitions_demo PRIVATE velquen_app)
set_target_properties(velquen_definitions_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
velquen_test_definitions(velquen_definitions_demo)
add_dependencies(velquen_definitions_demo velquen_data)
foreach(lib velquen_engine velquen_conv velquen_archive)
  if(TARGET ${lib})
    add_dependencies(velquen_definitions_demo ${lib})
  endif()
endforeach()
