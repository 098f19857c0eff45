# The batch library (with the exporters it links); the archive library is
# loaded from the program folder at run time when a folder search opens an
# archive: built with the tests. Qt's test events for the window's controls.
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND VQ_TEST_LIBS velquen_batch Qt6::Test)
# The X server tests hold the window manager off through the X connection
# of the application (X11WindowManagerHold.h).
find_library(VQ_XCB_LIBRARY xcb REQUIRED)
function(velquen_batch_tests_extra target)
  foreach(lib velquen_archive velquen_conv)
    if(TARGET ${lib})
      add_dependencies(${target} ${lib})
    endif()
  endforeach()
  if(target MATCHES "_x11_tests$")
    target_link_libraries(${target} PRIVATE ${VQ_XCB_LIBRARY})
  endif()
endfunction()
