# platform_tests.cmake: the window place tests wait on Qt's test support.
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND VQ_TEST_LIBS Qt6::Test)
