# calculs_tools.cmake: a small program of the surveying command (not a test):
# the maker of its pictures for review, velquen_calculs_demo <output folder>.
velquen_app_picture_tool(velquen_calculs_demo CalculsDemo.cpp)
