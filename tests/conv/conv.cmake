# The conversion tests link the library and its internals directly, check
# that the public header compiles as C, and run a second time under a French
# locale (decimal comma in the user's number format).
list(APPEND VQ_TEST_LIBS velquen_conv velquen_conv_core)

function(velquen_conv_tests_extra target)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/include_libconv_from_c.c)
  gtest_discover_tests(${target}
    TEST_PREFIX "fr_FR."
    WORKING_DIRECTORY ${VELQUEN_TEST_BIN_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=fr_FR.UTF-8;LANG=fr_FR.UTF-8"
    DISCOVERY_TIMEOUT 60)
endfunction()
