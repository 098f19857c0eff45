# A stand-in archive library without the find and extraction entry points,
# built as libveltar.so in a folder of its own that a test uses as the
# program folder.
add_library(velquen_tar_stub SHARED ${CMAKE_CURRENT_LIST_DIR}/tar_stub.c)
set_target_properties(velquen_tar_stub PROPERTIES
  OUTPUT_NAME veltar
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tar-stub
  C_VISIBILITY_PRESET hidden)
add_compile_definitions(VELQUEN_TAR_STUB_DIR="${CMAKE_BINARY_DIR}/tar-stub")

function(velquen_tar_stub_depend)
  if(TARGET edigeo_tests)
    add_dependencies(edigeo_tests velquen_tar_stub)
  endif()
endfunction()
cmake_language(DEFER CALL velquen_tar_stub_depend)
