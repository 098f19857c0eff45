# fake_shapes.cmake: the stand-in engine of the polyline-reader and colour
# tests, built into a folder of the test tree (never the program folder). The
# tests load it by absolute path through VELQUEN_TEST_FAKE_SHAPES_ENGINE.
set(VQ_FAKE_SHAPES_DIR ${VELQUEN_TEST_BIN_DIR}/fake_shapes)
add_library(velquen_fake_shapes_engine SHARED ${CMAKE_CURRENT_LIST_DIR}/fake_shapes/fake_shapes_engine.c)
set_target_properties(velquen_fake_shapes_engine PROPERTIES
  C_STANDARD 11
  C_STANDARD_REQUIRED ON
  OUTPUT_NAME vq_fake_shapes_engine
  LIBRARY_OUTPUT_DIRECTORY ${VQ_FAKE_SHAPES_DIR})

function(velquen_fake_shapes_attach)
  if(TARGET drawing_tests)
    add_dependencies(drawing_tests velquen_fake_shapes_engine)
    target_compile_definitions(drawing_tests PRIVATE
      VELQUEN_TEST_FAKE_SHAPES_ENGINE="$<TARGET_FILE:velquen_fake_shapes_engine>")
  endif()
endfunction()
cmake_language(DEFER CALL velquen_fake_shapes_attach)
