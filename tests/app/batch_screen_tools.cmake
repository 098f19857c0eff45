# batch_screen_tools.cmake: a small program that runs batch models from the
# main window on a real X server (not a test): the maker of pictures of the
# whole screen after the runs, for review.
velquen_app_picture_tool(velquen_batch_screen_demo BatchScreenDemo.cpp)
