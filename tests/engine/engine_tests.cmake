# engine_tests.cmake: the engine tests load the engine library of the program
# folder through the binding, so the library must be built first.
function(velquen_engine_tests_extra target)
  if(TARGET velquen_engine)
    add_dependencies(${target} velquen_engine)
  endif()
endfunction()
