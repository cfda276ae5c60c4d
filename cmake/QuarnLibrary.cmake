# quarn_library(NAME [DEPS ...]): a static library from every source in the
# current folder, included as <folder>/<Header>.h from the project root.
function(quarn_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A folder's Main.cpp is the entry point of an executable, not library code.
  list(FILTER _sources EXCLUDE REGEX "/Main\\.cpp$")
  add_library(${name} STATIC ${_sources} ${_headers})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# quarn_test(NAME [OWN_DISPLAY] [LEAK_CHECK] [DEPS ...]): a GoogleTest executable
# from every source in the current folder, registered with CTest test by test.
# OWN_DISPLAY runs each test on a virtual display of its own (windows, focus and
# pointer). LEAK_CHECK turns on LeakSanitizer in the sanitizer build; it stays off
# for programs that open windows, whose OpenGL driver keeps memory to the end.
function(quarn_test name)
  cmake_parse_arguments(ARG "OWN_DISPLAY;LEAK_CHECK" "" "DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(ARG_OWN_DISPLAY)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/with-display.sh)
  endif()
  set(_environment)
  if(ARG_LEAK_CHECK)
    set(_environment ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1")
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                       DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ${_environment})
endfunction()
