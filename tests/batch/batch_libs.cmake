# The batch library (with the exporters it links); the archive library is
# loaded from the program folder at run time when a folder search opens an
# archive: built with the tests.
list(APPEND VQ_TEST_LIBS velquen_batch)
function(velquen_batch_tests_extra target)
  foreach(lib velquen_archive velquen_conv)
    if(TARGET ${lib})
      add_dependencies(${target} ${lib})
    endif()
  endforeach()
endfunction()
