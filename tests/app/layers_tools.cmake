# layers_tools.cmake: a small program of the layer table window (not a test):
# the maker of its pictures for review.
velquen_app_picture_tool(velquen_layer_window_demo LayerWindowDemo.cpp)
