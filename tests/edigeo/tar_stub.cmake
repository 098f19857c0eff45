# Stand-in archive libraries lacking entry points, each built as libveltar.so
# in a folder of its own that a test uses as the program folder.
foreach(variant tar-stub tar-stub-command-line)
  add_library(velquen_${variant} SHARED ${CMAKE_CURRENT_LIST_DIR}/tar_stub.c)
  set_target_properties(velquen_${variant} PROPERTIES
    OUTPUT_NAME veltar
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${variant}
    C_VISIBILITY_PRESET hidden)
endforeach()
target_compile_definitions(velquen_tar-stub-command-line PRIVATE TAR_STUB_COMMAND_LINE)
add_compile_definitions(
  VELQUEN_TAR_STUB_DIR="${CMAKE_BINARY_DIR}/tar-stub"
  VELQUEN_TAR_STUB_COMMAND_LINE_DIR="${CMAKE_BINARY_DIR}/tar-stub-command-line")

function(velquen_tar_stub_depend)
  if(TARGET edigeo_tests)
    add_dependencies(edigeo_tests velquen_tar-stub velquen_tar-stub-command-line)
  endif()
endfunction()
cmake_language(DEFER CALL velquen_tar_stub_depend)
