# The reader's drawing side is tested over the real engine, which the tests
# load from the program folder at run time: build it with them.
function(velquen_edigeo_engine_depend)
  if(TARGET edigeo_tests AND TARGET velquen_engine)
    add_dependencies(edigeo_tests velquen_engine)
  endif()
endfunction()
cmake_language(DEFER CALL velquen_edigeo_engine_depend)
