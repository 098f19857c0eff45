# conv_bench.cmake: the conversion benchmark loads libvelconv.so from the program folder.
function(velquen_conv_bench_extra target)
  if(TARGET velquen_conv)
    add_dependencies(${target} velquen_conv)
  endif()
endfunction()
