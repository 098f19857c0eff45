# rundetails_tools.cmake: the picture of the real screen after a MIF/MID run
# (not a test), for review: velquen_run_details_screen <output folder>.
velquen_app_picture_tool(velquen_run_details_screen RunDetailsScreen.cpp)
