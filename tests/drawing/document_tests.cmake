# document_tests.cmake: the document, event hub, overlay and reference tests
# drive the engine's windows with Qt's test events.
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND VQ_TEST_LIBS Qt6::Test)
