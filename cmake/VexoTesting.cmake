# vexo_add_test(name [SERIAL] SOURCES ... LIBS ...): one GoogleTest executable, its
# cases discovered through Wine when ctest runs (the Wine prefix exists only by then).
# SERIAL runs each case alone: for tests that use what every process on the display
# shares (focus, injected input, the pointer, the clipboard).
include(GoogleTest)

set(VEXO_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run CACHE FILEPATH "" FORCE)

function(vexo_add_test name)
  cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS" ${ARGN})
  set(serial "")
  if(T_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE VEXO_TEST_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}/tests")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "VEXO_TEST_OUTPUT_DIR=Z:${CMAKE_CURRENT_BINARY_DIR}" ${serial})
endfunction()
