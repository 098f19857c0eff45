# layers_bench.cmake: the layer table window's benchmark reads the shared
# exchanges; the engine and the conversion library come from the program folder.
function(velquen_layers_bench_extra target)
  get_filename_component(testdata ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)
  target_compile_definitions(${target} PRIVATE VELQUEN_BENCH_TESTDATA_DIR="${testdata}")
endfunction()
