# mif_tmp_bench.cmake: the MIF/MID export of the reduced reading modes links
# the exporters and finds the shared exchanges.
function(velquen_mif_tmp_bench_extra target)
  target_link_libraries(${target} PRIVATE velquen_export_gis velquen_edigeo Qt6::Widgets)
  get_filename_component(testdata ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)
  target_compile_definitions(${target} PRIVATE VELQUEN_BENCH_TESTDATA_DIR="${testdata}")
endfunction()
