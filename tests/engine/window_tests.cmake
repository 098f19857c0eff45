# window_tests.cmake: the window, command and event tests drive the engine
# library through the program's binding (which loads it by path) and Qt's
# test events; the
# unload test runs a small helper that loads the library by path, uses a
# window, uninitialises and unloads it while the parent widget still exists.
if(TARGET velquen_engine)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  list(APPEND VQ_TEST_LIBS Qt6::Test Qt6::Widgets)
  add_executable(velquen_engine_unload_helper ${CMAKE_CURRENT_LIST_DIR}/helpers/WindowUnloadHelper.cpp)
  target_link_libraries(velquen_engine_unload_helper PRIVATE Qt6::Widgets ${CMAKE_DL_LIBS})
  set_target_properties(velquen_engine_unload_helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
  function(velquen_window_tests_attach)
    if(TARGET engine_tests)
      add_dependencies(engine_tests velquen_engine_unload_helper velquen_engine)
      target_compile_definitions(engine_tests PRIVATE
        VELQUEN_UNLOAD_HELPER="$<TARGET_FILE:velquen_engine_unload_helper>"
        VELQUEN_ENGINE_LIBRARY="$<TARGET_FILE:velquen_engine>")
    endif()
  endfunction()
  cmake_language(DEFER CALL velquen_window_tests_attach)
endif()
