# startup_bench.cmake: the start-up benchmark runs the program's start-up
# (the app library) and finds the shared archives.
function(velquen_startup_bench_extra target)
  get_filename_component(testdata ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)
  target_compile_definitions(${target} PRIVATE VELQUEN_BENCH_TESTDATA_DIR="${testdata}")
endfunction()
