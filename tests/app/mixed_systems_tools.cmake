# mixed_systems_tools.cmake: the pictures of a reading of two exchanges of
# two systems into one drawing, for review (not a test):
# velquen_mixed_systems_demo <output folder>.
velquen_app_picture_tool(velquen_mixed_systems_demo MixedSystemsDemo.cpp)
