# selection.cmake: the tests of the selection dialog and of the import
# filter window drive their widgets with Qt's test events; a small tool (not
# a test) saves pictures of both windows for review:
#   velquen_selection_demo <program folder> <exchanges folder> <picture folder>
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND VQ_TEST_LIBS Qt6::Test)
if(TARGET velquen_edigeo)
  add_executable(velquen_selection_demo ${CMAKE_CURRENT_LIST_DIR}/selection/helpers/SelectionDemo.cpp)
  target_link_libraries(velquen_selection_demo PRIVATE velquen_edigeo Qt6::Widgets)
  set_target_properties(velquen_selection_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
  add_dependencies(velquen_selection_demo velquen_data)
endif()
