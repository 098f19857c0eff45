# kml_icons.cmake: the icon picker's tests ask a loopback HTTP server of
# their own (kml/helpers/IconServer) and drive the picker with QTest; and a
# small program (not a test), the maker of the picker's pictures for review.
find_package(Qt6 REQUIRED COMPONENTS Test)
if(NOT TARGET velquen_icon_server)
  add_library(velquen_icon_server STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/kml/helpers/IconServer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/kml/helpers/IconServer.h)
  target_link_libraries(velquen_icon_server PUBLIC Qt6::Network Qt6::Gui)
endif()
list(APPEND VQ_TEST_LIBS Qt6::Test velquen_icon_server)

if(TARGET velquen_export_other)
  velquen_test_tool(velquen_icon_picker_demo SOURCES ${CMAKE_CURRENT_LIST_DIR}/kml/helpers/IconPickerDemo.cpp
    LIBS velquen_export_other velquen_icon_server Qt6::Widgets)
endif()
