# One static library per engine folder, built from every source file in it, so
# adding a file never needs a build edit. Tests for module X live in
# tests/platform/X/*_test.cpp and become the test program test_X.

function(sd_module name)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/platform/${name})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_LIBS})
  sd_tests(test_${name} ${PROJECT_SOURCE_DIR}/tests/platform/${name} ${name})
endfunction()

# A test program from every *_test.cpp in a folder; nothing when the folder is
# empty or tests are not built.
function(sd_tests target dir)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT BUILD_TESTING OR NOT tests)
    return()
  endif()
  file(GLOB helpers CONFIGURE_DEPENDS ${dir}/*_fixture.cpp)
  add_executable(${target} ${tests} ${helpers})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE SD_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SD_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Tests never read the player's own options and settings, nor write to
  # the player's logs: their XDG_CONFIG_HOME and XDG_STATE_HOME are folders
  # in the build tree.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT "XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-config"
    ENVIRONMENT_MODIFICATION "XDG_STATE_HOME=set:${PROJECT_BINARY_DIR}/test-state")
endfunction()
