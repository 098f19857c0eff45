# representation.cmake: the representation window's tests drive its widgets
# with QTest; and two small programs of the window (not tests): the writer
# of the shipped table data/general/Defaut.dlx and the maker of the window's
# pictures for review.
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND VQ_TEST_LIBS Qt6::Test)

function(velquen_representation_tools)
  if(NOT TARGET velquen_edigeo)
    return()
  endif()
  set(helpers ${CMAKE_CURRENT_SOURCE_DIR}/representation/helpers)
  add_executable(velquen_dlx_seed ${helpers}/DlxSeed.cpp)
  target_link_libraries(velquen_dlx_seed PRIVATE velquen_edigeo Qt6::Widgets)
  velquen_test_definitions(velquen_dlx_seed)
  set_target_properties(velquen_dlx_seed PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
  add_dependencies(velquen_dlx_seed velquen_data)
  if(TARGET velquen_archive)
    add_dependencies(velquen_dlx_seed velquen_archive)
  endif()

  add_executable(velquen_aspect_window_demo ${helpers}/AspectDemo.cpp)
  target_link_libraries(velquen_aspect_window_demo PRIVATE velquen_edigeo Qt6::Widgets Qt6::Test)
  set_target_properties(velquen_aspect_window_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELQUEN_TEST_BIN_DIR})
  add_dependencies(velquen_aspect_window_demo velquen_data)
  if(TARGET velquen_engine)
    add_dependencies(velquen_aspect_window_demo velquen_engine)
  endif()
endfunction()
velquen_representation_tools()
