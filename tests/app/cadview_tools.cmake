# cadview_tools.cmake: a small program of the CAD view window (not a test):
# the maker of its menus' pictures for review.
velquen_app_picture_tool(velquen_cadview_demo CadViewDemo.cpp)
