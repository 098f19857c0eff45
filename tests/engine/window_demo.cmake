# window_demo.cmake: a small demonstration program of the engine window (not
# a test): it draws a plan in an engine window and saves a picture of it.
if(TARGET velquen_engine AND TARGET velquen_drawing)
  add_executable(velquen_engine_window_demo ${CMAKE_CURRENT_LIST_DIR}/helpers/WindowDemo.cpp)
  target_link_libraries(velquen_engine_window_demo PRIVATE velquen_drawing Qt6::Widgets)
  set_target_properties(velquen_engine_window_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
  add_dependencies(velquen_engine_window_demo velquen_engine)
endif()
