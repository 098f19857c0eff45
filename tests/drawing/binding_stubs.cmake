# binding_stubs.cmake: the stand-in engine libraries of the binding's tests.
# They are built into a folder of the test tree, never into the program folder,
# so they cannot be mistaken for the real engine. The tests find them through
# VELQUEN_TEST_ENGINE_STUB_DIR.
set(VQ_ENGINE_STUB_DIR ${VELQUEN_TEST_BIN_DIR}/engine_stubs)

foreach(stub partial full)
  add_library(velquen_${stub}_engine_stub SHARED ${CMAKE_CURRENT_LIST_DIR}/stubs/${stub}_engine_stub.c)
  set_target_properties(velquen_${stub}_engine_stub PROPERTIES
    C_STANDARD 11
    C_STANDARD_REQUIRED ON
    OUTPUT_NAME vq_${stub}_engine_stub
    LIBRARY_OUTPUT_DIRECTORY ${VQ_ENGINE_STUB_DIR})
  # The full stub names every parameter of lcapi.h and uses none.
  target_compile_options(velquen_${stub}_engine_stub PRIVATE -Wno-unused-parameter)
endforeach()

# Other fragments of this folder may define velquen_drawing_tests_extra; this
# one attaches its settings once the test target exists instead.
function(velquen_binding_stubs_attach)
  if(TARGET drawing_tests)
    add_dependencies(drawing_tests velquen_partial_engine_stub velquen_full_engine_stub)
    target_compile_definitions(drawing_tests PRIVATE
      VELQUEN_TEST_ENGINE_STUB_DIR="${VQ_ENGINE_STUB_DIR}")
    # With the real engine in the build, the tests also load it from the program folder.
    if(TARGET velquen_engine)
      add_dependencies(drawing_tests velquen_engine)
      target_compile_definitions(drawing_tests PRIVATE VELQUEN_TEST_HAVE_ENGINE=1)
    endif()
  endif()
endfunction()
cmake_language(DEFER CALL velquen_binding_stubs_attach)
