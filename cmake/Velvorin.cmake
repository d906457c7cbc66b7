# velvorin_folder(<target> [QT] [DEPS targets...] [TEST_DEPS targets...])
# One static library from the folder's *.cpp files, and one GoogleTest executable
# from tests/*.cpp when that folder exists. Files are globbed so new modules need
# no CMake edits.
function(velvorin_folder target)
  cmake_parse_arguments(ARG "QT" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} ${scope} ${ARG_DEPS} Threads::Threads)
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} ${scope} Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
  velvorin_tests(${target} DEPS ${target} ${ARG_TEST_DEPS})
endfunction()

# Test executable <target>_tests from tests/*.cpp, registered with CTest. Tests get
# private XDG folders so they never touch the user's own data.
function(velvorin_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  set(exe ${target}_tests)
  add_executable(${exe} ${test_sources})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC ON)
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(home ${CMAKE_BINARY_DIR}/test-home/${target})
  # The variables reach every discovered test through a launcher: a list-valued
  # ENVIRONMENT property would give the tests only its first variable.
  set_target_properties(${exe} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;XDG_STATE_HOME=${home}/state;XDG_RUNTIME_DIR=${home}/run;TMPDIR=${home}/tmp;QT_QPA_PLATFORM=offscreen;VELVORIN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
  file(MAKE_DIRECTORY ${home}/data ${home}/cache ${home}/state ${home}/run ${home}/tmp)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
