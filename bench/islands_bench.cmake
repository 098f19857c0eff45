# islands_bench.cmake: the island geometry's benchmark links the program's
# library (app/islands/) and finds the shared exchanges.
function(velquen_islands_bench_extra target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  get_filename_component(testdata ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)
  target_compile_definitions(${target} PRIVATE VELQUEN_BENCH_TESTDATA_DIR="${testdata}")
endfunction()
