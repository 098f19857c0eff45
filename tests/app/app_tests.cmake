# app_tests.cmake: the window tests drive the real engine, reader and
# conversion library of the program folder with Qt's test events; the
# start-up tests also run the real program and two probes of the
# application object (tools/ExceptionProbe.cpp, tools/TranslationProbe.cpp,
# not tests).
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND VQ_TEST_LIBS Qt6::Test)

add_executable(velquen_exception_probe ${CMAKE_CURRENT_LIST_DIR}/tools/ExceptionProbe.cpp)
target_link_libraries(velquen_exception_probe PRIVATE velquen_app)
set_target_properties(velquen_exception_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
add_executable(velquen_translation_probe ${CMAKE_CURRENT_LIST_DIR}/tools/TranslationProbe.cpp)
target_link_libraries(velquen_translation_probe PRIVATE velquen_app)
set_target_properties(velquen_translation_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})

function(velquen_app_tests_extra target)
  add_dependencies(${target} velquen velquen_exception_probe velquen_translation_probe)
  velquen_needs_program_libraries(${target})
  # The conversion tests' stand-in library, for a program folder without grid.
  add_dependencies(${target} velquen_conv_stub)
  # The engine's command table, whose every name the run tests type.
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/engine/ui/CommandNames.cpp)
  target_compile_definitions(${target} PRIVATE
    VELQUEN_TEST_CONV_STUB="$<TARGET_FILE:velquen_conv_stub>"
    VELQUEN_TEST_EXECUTABLE="$<TARGET_FILE:velquen>"
    VELQUEN_TEST_EXCEPTION_PROBE="$<TARGET_FILE:velquen_exception_probe>"
    VELQUEN_TEST_TRANSLATION_PROBE="$<TARGET_FILE:velquen_translation_probe>")
endfunction()

# The picture of the main window after the end-to-end reading, for review
# (not a test): velquen_main_window_grab <picture.png>.
velquen_app_picture_tool(velquen_main_window_grab MainWindowGrab.cpp)

# The pictures of the whole screen with each of the program's own dialogs
# open above the batch window, for review (not a test), on the X server of
# DISPLAY: velquen_dialogs_on_top_screens <output folder>.
velquen_app_picture_tool(velquen_dialogs_on_top_screens DialogsOnTopScreens.cpp)

# The pictures of the whole screen during a reading of several exchanges
# and of the "Géométrie" tab after two clicks, for review (not a test), on
# the X server of DISPLAY: velquen_reading_screens <output folder>.
velquen_app_picture_tool(velquen_reading_screens ReadingScreens.cpp)

# The pictures of the main window's panels for review (not a test):
# velquen_panels_demo <output folder>.
velquen_app_picture_tool(velquen_panels_demo PanelsDemo.cpp)

# The pictures of the interactive commands at work for review (not a test):
# velquen_commands_demo <output folder>.
velquen_app_picture_tool(velquen_commands_demo CommandsDemo.cpp)
