# The exporters' libraries (the MIF/MID export checks what a DXF export
# leaves of the drawing), and the real engine, conversion and archive
# libraries, which the tests load from the program folder at run time: built
# with the tests.
list(APPEND VQ_TEST_LIBS velquen_export_other velquen_export_gis)
function(velquen_export_other_depend)
  foreach(target velquen_engine velquen_conv velquen_archive)
    if(TARGET export_other_tests AND TARGET ${target})
      add_dependencies(export_other_tests ${target})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL velquen_export_other_depend)
