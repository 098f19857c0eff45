# sql_bench.cmake: the SQL benchmark links the exporters, finds the shared
# exchanges and starts its own PostGIS cluster (the tests' helper).
function(velquen_sql_bench_extra target)
  target_link_libraries(${target} PRIVATE velquen_export_gis velquen_edigeo Qt6::Widgets)
  get_filename_component(testdata ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)
  target_compile_definitions(${target} PRIVATE VELQUEN_BENCH_TESTDATA_DIR="${testdata}")
endfunction()
