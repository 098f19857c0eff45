# export_tools.cmake: a small program of the export windows (not a test): the
# maker of their pictures for review.
if(TARGET velquen_export_gis AND TARGET velquen_export_other)
  velquen_test_tool(velquen_export_windows_demo
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/helpers/ExportWindowsDemo.cpp
    LIBS velquen_export_other velquen_export_gis Qt6::Widgets)
endif()
