# cadview_tools.cmake: small programs of the CAD view window (not tests): the
# maker of its menus' pictures for review, and the picture of the real X
# screen with the window shown over the maximised main window, then with
# each of its menus open (VELQUEN_X11_SCREEN=1280x800 velquen_cadview_screen
# <output folder>).
velquen_app_picture_tool(velquen_cadview_demo CadViewDemo.cpp)
velquen_test_tool(velquen_cadview_screen SOURCES ${CMAKE_CURRENT_LIST_DIR}/tools/CadViewScreen.cpp
                  LIBS velquen_app velquen_test_x11_main GTest::gtest Qt6::Test)

# The CAD view window's X server tests once more on the smallest screen its
# toolbars must fit, 1280 x 800, and on a large one, 1600 x 1000.
add_test(NAME CadViewWindowX11.At1280x800
         COMMAND app_x11_tests --gtest_filter=CadViewWindowX11.*
         WORKING_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
set_tests_properties(CadViewWindowX11.At1280x800 PROPERTIES
                     ENVIRONMENT "QT_QPA_PLATFORM=xcb;VELQUEN_X11_SCREEN=1280x800" LABELS x11)
add_test(NAME CadViewWindowX11.At1600x1000
         COMMAND app_x11_tests --gtest_filter=CadViewWindowX11.*
         WORKING_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
set_tests_properties(CadViewWindowX11.At1600x1000 PROPERTIES
                     ENVIRONMENT "QT_QPA_PLATFORM=xcb;VELQUEN_X11_SCREEN=1600x1000" LABELS x11)

# The coordinate-system toolbar of the "SYSCONVERT" command on the top dock
# of the main window, on the smallest screen it must fit.
add_test(NAME ConvertX11.At1280x800
         COMMAND app_x11_tests --gtest_filter=ConvertX11.*
         WORKING_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
set_tests_properties(ConvertX11.At1280x800 PROPERTIES
                     ENVIRONMENT "QT_QPA_PLATFORM=xcb;VELQUEN_X11_SCREEN=1280x800" LABELS x11)
