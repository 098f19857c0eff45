# The exporters' library, the batch window the reader creates (for the report
# lines), and the real engine, which the tests load from the program folder
# at run time: built with the tests; Qt's test events for the windows.
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND VQ_TEST_LIBS velquen_export_gis Qt6::Test)
if(TARGET velquen_batch)
  list(APPEND VQ_TEST_LIBS velquen_batch)
endif()
function(velquen_export_gis_depend)
  foreach(target velquen_engine velquen_conv velquen_archive)
    if(TARGET export_gis_tests AND TARGET ${target})
      add_dependencies(export_gis_tests ${target})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL velquen_export_gis_depend)
