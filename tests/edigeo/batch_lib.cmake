# The batch window the reader creates: its library joins the tests'.
if(EXISTS ${CMAKE_SOURCE_DIR}/batch/CMakeLists.txt)
  list(APPEND VQ_TEST_LIBS velquen_batch)
endif()
