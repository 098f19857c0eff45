# panels_bench.cmake: the main window panels' benchmark reads a shared
# exchange; the engine and the conversion library come from the program folder.
function(velquen_panels_bench_extra target)
  get_filename_component(testdata ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)
  target_compile_definitions(${target} PRIVATE VELQUEN_BENCH_TESTDATA_DIR="${testdata}")
endfunction()
