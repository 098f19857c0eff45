# representation.cmake: the representation window's tests drive its widgets
# with QTest; and two small programs of the window (not tests): the writer
# of the shipped table data/general/Defaut.dlx and the maker of the window's
# pictures for review.
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND VQ_TEST_LIBS Qt6::Test)

if(TARGET velquen_edigeo)
  set(helpers ${CMAKE_CURRENT_LIST_DIR}/representation/helpers)
  velquen_test_tool(velquen_dlx_seed SOURCES ${helpers}/DlxSeed.cpp LIBS velquen_edigeo Qt6::Widgets)
  velquen_test_tool(velquen_aspect_window_demo SOURCES ${helpers}/AspectDemo.cpp
    LIBS velquen_edigeo Qt6::Widgets Qt6::Test)
endif()
