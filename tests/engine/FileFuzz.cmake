# FileFuzz.cmake: libFuzzer targets of the drawing-file readers (native and
# DXF), only with -DVELQUEN_FUZZ=ON and clang, in a build folder of their own
# (tests/engine/fuzz/run_fuzz.sh makes one). They compile the engine's
# sources with coverage and AddressSanitizer, and become the CTest tests
# engine_fuzz_native and engine_fuzz_dxf (label "fuzz"), each running for
# VELQUEN_FUZZ_SECONDS from the seeds of fuzz/seeds. The ordinary build never
# has them, so CI does not pay for them.
option(VELQUEN_FUZZ "Build the libFuzzer targets of the file readers (clang only)" OFF)
set(VELQUEN_FUZZ_SECONDS 60 CACHE STRING "How long each fuzz test runs, in seconds")
if(VELQUEN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELQUEN_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  file(GLOB VQ_FUZZ_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*/*.cpp)
  add_library(velquen_engine_fuzzcore STATIC ${VQ_FUZZ_ENGINE_SOURCES})
  target_compile_options(velquen_engine_fuzzcore PUBLIC -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  target_link_libraries(velquen_engine_fuzzcore PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
  foreach(kind native dxf)
    if(kind STREQUAL "native")
      set(source NativeReaderFuzz)
    else()
      set(source DxfReaderFuzz)
    endif()
    add_executable(${source} ${CMAKE_CURRENT_LIST_DIR}/fuzz/${source}.cpp)
    target_link_libraries(${source} PRIVATE velquen_engine_fuzzcore)
    target_link_options(${source} PRIVATE -fsanitize=fuzzer,address)
    set_target_properties(${source} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
    # The corpus grows in the build folder; the seeds stay as committed.
    set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${kind})
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME engine_fuzz_${kind}
      COMMAND ${source} -max_total_time=${VELQUEN_FUZZ_SECONDS} -rss_limit_mb=4096 -max_len=65536
              ${corpus} ${CMAKE_CURRENT_LIST_DIR}/fuzz/seeds/${kind})
    set_tests_properties(engine_fuzz_${kind} PROPERTIES LABELS fuzz
      TIMEOUT 0 ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
  endforeach()
endif()
