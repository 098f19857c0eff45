# coord_conversion.cmake: the conversion binding's tests load the real
# conversion library from the program folder, and a stand-in library (built in
# the test tree, never in the program folder) that answers what a test asks.
set(VQ_CONV_STUB_DIR ${VELQUEN_TEST_BIN_DIR}/conv_stubs)
add_library(velquen_conv_stub SHARED ${CMAKE_CURRENT_LIST_DIR}/stubs/conv_stub.c)
set_target_properties(velquen_conv_stub PROPERTIES
  C_STANDARD 11
  C_STANDARD_REQUIRED ON
  OUTPUT_NAME vq_conv_stub
  LIBRARY_OUTPUT_DIRECTORY ${VQ_CONV_STUB_DIR})

function(velquen_coord_conversion_attach)
  if(TARGET drawing_tests)
    add_dependencies(drawing_tests velquen_conv_stub)
    target_compile_definitions(drawing_tests PRIVATE
      VELQUEN_TEST_CONV_STUB="${VQ_CONV_STUB_DIR}/libvq_conv_stub.so")
    if(TARGET velquen_conv)
      add_dependencies(drawing_tests velquen_conv)
    endif()
  endif()
endfunction()
cmake_language(DEFER CALL velquen_coord_conversion_attach)
