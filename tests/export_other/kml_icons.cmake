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

function(velquen_icon_picker_tools)
  if(NOT TARGET velquen_export_other)
    return()
  endif()
  add_executable(velquen_icon_picker_demo ${CMAKE_CURRENT_SOURCE_DIR}/kml/helpers/IconPickerDemo.cpp)
  target_link_libraries(velquen_icon_picker_demo PRIVATE velquen_export_other velquen_icon_server Qt6::Widgets)
  set_target_properties(velquen_icon_picker_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
endfunction()
velquen_icon_picker_tools()
