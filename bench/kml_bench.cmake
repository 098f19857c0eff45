# kml_bench.cmake: the KML benchmark links the exporters and finds the shared
# exchanges; the engine, the conversion and the archive library come from the
# program folder.
function(velquen_kml_bench_extra target)
  target_link_libraries(${target} PRIVATE velquen_export_other velquen_edigeo Qt6::Widgets)
  get_filename_component(testdata ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)
  target_compile_definitions(${target} PRIVATE VELQUEN_BENCH_TESTDATA_DIR="${testdata}")
endfunction()
