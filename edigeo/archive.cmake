# The archive access loads libveltar.so from the program folder at run time:
# build it with the reader.
if(TARGET velquen_archive)
  add_dependencies(velquen_edigeo velquen_archive)
endif()
# While drawing/ holds no source there is no velquen_drawing library to link:
# an empty stand-in keeps the link line valid until it exists.
if(NOT TARGET velquen_drawing)
  add_library(velquen_drawing INTERFACE)
endif()
