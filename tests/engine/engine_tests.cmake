# engine_tests.cmake: the engine tests load the engine library of the program
# folder through the binding, so the library must be built first. The
# support-file readers and the command-name table, which no entry point
# exposes, are compiled into the test itself.
function(velquen_engine_tests_extra target)
  if(TARGET velquen_engine)
    add_dependencies(${target} velquen_engine)
  endif()
  target_sources(${target} PRIVATE
    ${CMAKE_SOURCE_DIR}/engine/io/SupportFiles.cpp
    ${CMAKE_SOURCE_DIR}/engine/ui/CommandNames.cpp
    ${CMAKE_SOURCE_DIR}/engine/model/Value.cpp)
endfunction()
