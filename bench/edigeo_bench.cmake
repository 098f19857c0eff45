# edigeo_bench.cmake: the reading benchmark links the reader and finds the
# shared exchanges; the archive library is loaded from the program folder.
function(velquen_edigeo_bench_extra target)
  target_link_libraries(${target} PRIVATE velquen_edigeo Qt6::Core)
  get_filename_component(testdata ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)
  target_compile_definitions(${target} PRIVATE VELQUEN_BENCH_TESTDATA_DIR="${testdata}")
  if(TARGET velquen_archive)
    add_dependencies(${target} velquen_archive)
  endif()
endfunction()
