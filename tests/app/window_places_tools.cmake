# window_places_tools.cmake: a small program (not a test) that takes the
# pictures of the real X screen where windows are given back or placed: the
# main window after a batch run stopped at once, the CAD view window's page
# set-up over the drawing and back on its tab, the progress window at the
# tenth exchange read, the representation window beside the CAD view window,
# the drawing settings box and the batch window at its first showing
# (VELQUEN_X11_SCREEN=1280x800 velquen_window_places_screens <output folder>).
velquen_test_tool(velquen_window_places_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/tools/WindowPlacesScreens.cpp
                  LIBS velquen_app velquen_test_x11_main GTest::gtest Qt6::Test)

# The CAD view window over the main window once more on the smallest screen
# the program must fit, 1280 x 800, and on a large one, 1600 x 1000.
foreach(screen 1280x800 1600x1000)
  add_test(NAME CadViewOverMain.At${screen}
           COMMAND app_x11_tests --gtest_filter=CadViewOverMain.*
           WORKING_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
  set_tests_properties(CadViewOverMain.At${screen} PROPERTIES
                       ENVIRONMENT "QT_QPA_PLATFORM=xcb;VELQUEN_X11_SCREEN=${screen}" LABELS x11)
endforeach()
