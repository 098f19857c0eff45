# batch_memory_bench.cmake: the memory benchmark of batch runs links the
# batch library (with its exporters) and finds the shared archives.
function(velquen_batch_memory_bench_extra target)
  target_link_libraries(${target} PRIVATE velquen_batch)
  get_filename_component(testdata ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)
  target_compile_definitions(${target} PRIVATE VELQUEN_BENCH_TESTDATA_DIR="${testdata}")
endfunction()
