# corvane_add_module(NAME SOURCES ... [DEPS ...])
#   One static library per module, named corvane_<NAME>, whose headers are
#   included as "<NAME>/file.h" from src/.
function(corvane_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(corvane_${name} STATIC ${ARG_SOURCES})
  target_include_directories(corvane_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(corvane_${name} PUBLIC ${ARG_DEPS})
endfunction()

# corvane_add_test(NAME SOURCES ... [DEPS ...])
#   One GoogleTest executable per module, <NAME>_tests, registered with CTest.
#   Tests find their fixtures through CORVANE_TEST_DATA. They run in the
#   program's own language whatever the caller's locale; a test that wants
#   another installs it.
function(corvane_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name}_tests ${ARG_SOURCES})
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name}_tests PRIVATE
    CORVANE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;QT_QPA_PLATFORM=offscreen;LC_ALL=;LC_MESSAGES=;LANG=C.UTF-8;LANGUAGE=")
endfunction()
