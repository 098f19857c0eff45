# workspace_tools.cmake: a small program of the main window with the CAD
# workspace's windows (not a test): the maker of its pictures for review.
velquen_app_picture_tool(velquen_workspace_demo WorkspaceDemo.cpp)
