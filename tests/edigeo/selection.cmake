# selection.cmake: the tests of the selection dialog and of the import
# filter window drive their widgets with Qt's test events; a small tool (not
# a test) saves pictures of both windows for review:
#   velquen_selection_demo <program folder> <exchanges folder> <picture folder>
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND VQ_TEST_LIBS Qt6::Test)
if(TARGET velquen_edigeo)
  velquen_test_tool(velquen_selection_demo SOURCES ${CMAKE_CURRENT_LIST_DIR}/selection/helpers/SelectionDemo.cpp
    LIBS velquen_edigeo Qt6::Widgets)
endif()
