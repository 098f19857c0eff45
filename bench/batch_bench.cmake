# batch_bench.cmake: the batch run benchmark links the batch library (with
# its exporters) and finds the shared exchanges.
function(velquen_batch_bench_extra target)
  target_link_libraries(${target} PRIVATE velquen_batch Qt6::Widgets bz2)
  get_filename_component(testdata ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)
  target_compile_definitions(${target} PRIVATE VELQUEN_BENCH_TESTDATA_DIR="${testdata}")
endfunction()
