# type_echo.cmake: the stand-in engine of the factory and self-containing
# block tests, built into a folder of the test tree (never the program
# folder). The tests load it by absolute path through VELQUEN_TEST_TYPE_ECHO_ENGINE.
set(VQ_TYPE_ECHO_DIR ${VELQUEN_TEST_BIN_DIR}/type_echo)
add_library(velquen_type_echo_engine SHARED ${CMAKE_CURRENT_LIST_DIR}/type_echo/type_echo_engine.c)
set_target_properties(velquen_type_echo_engine PROPERTIES
  C_STANDARD 11
  C_STANDARD_REQUIRED ON
  OUTPUT_NAME vq_type_echo_engine
  LIBRARY_OUTPUT_DIRECTORY ${VQ_TYPE_ECHO_DIR})

function(velquen_type_echo_attach)
  if(TARGET drawing_tests)
    add_dependencies(drawing_tests velquen_type_echo_engine)
    target_compile_definitions(drawing_tests PRIVATE
      VELQUEN_TEST_TYPE_ECHO_ENGINE="$<TARGET_FILE:velquen_type_echo_engine>")
  endif()
endfunction()
cmake_language(DEFER CALL velquen_type_echo_attach)
