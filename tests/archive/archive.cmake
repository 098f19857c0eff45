# The archive tests call the library through its C interface, linked directly,
# and compile one C file that includes the public header.
if(TARGET velquen_archive)
  list(APPEND VQ_TEST_LIBS velquen_archive)
  function(velquen_archive_tests_extra target)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tarlib_from_c.c
                                     ${CMAKE_SOURCE_DIR}/archive/Bzip2Blocks.cpp)
    target_link_libraries(${target} PRIVATE bz2 Threads::Threads)
  endfunction()
endif()
