# calculs_tools.cmake: a small program of the surveying command (not a test):
# the maker of its pictures for review, velquen_calculs_demo <output folder>.
add_executable(velquen_calculs_demo ${CMAKE_CURRENT_LIST_DIR}/tools/CalculsDemo.cpp)
target_link_libraries(velquen_calculs_demo PRIVATE velquen_app)
set_target_properties(velquen_calculs_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
velquen_test_definitions(velquen_calculs_demo)
add_dependencies(velquen_calculs_demo velquen_data)
velquen_needs_program_libraries(velquen_calculs_demo)
