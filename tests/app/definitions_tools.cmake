# definitions_tools.cmake: a small program of the definitions editor (not a
# test): the maker of its pictures for review.
velquen_app_picture_tool(velquen_definitions_demo DefinitionsDemo.cpp)
