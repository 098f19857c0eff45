# cadview_tools.cmake: a small program of the CAD view window (not a test):
# the maker of its menus' pictures for review.
velquen_test_tool(velquen_cadview_demo SOURCES ${CMAKE_CURRENT_LIST_DIR}/tools/CadViewDemo.cpp LIBS velquen_app)
