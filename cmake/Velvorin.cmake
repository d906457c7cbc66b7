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
  # Test programs set up their own environment (private XDG folders, the offscreen Qt
  # platform when none is named), so they run alike under CTest and by hand.
  set(home ${CMAKE_BINARY_DIR}/test-home/${target})
  target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/TestEnvironment.cpp)
  target_compile_definitions(${exe} PRIVATE VELVORIN_TEST_HOME="${home}"
                             VELVORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  file(MAKE_DIRECTORY ${home}/data ${home}/cache ${home}/state ${home}/run ${home}/tmp)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# Interface headers in folders that no library builds (<folder>/interfaces/) each get
# a translation unit of their own in one object library, so every one is seen to
# compile alone (and twice, through its include guard).
function(velvorin_header_check)
  file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/*/interfaces/*.h ${CMAKE_SOURCE_DIR}/*/*/interfaces/*.h)
  set(units)
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER ${header} name)
    set(unit ${CMAKE_BINARY_DIR}/header-check/${name}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
    list(APPEND units ${unit})
  endforeach()
  if(units)
    add_library(velvorin_header_check OBJECT ${units})
    target_include_directories(velvorin_header_check PRIVATE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

# The targets of the build folder Folder and of all folders below it.
function(velvorin_all_targets folder result)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    velvorin_all_targets(${subfolder} below)
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# The project's own targets that <target> links, directly or through the libraries
# it links.
function(velvorin_link_closure target result)
  set(seen)
  set(stack ${target})
  while(stack)
    list(POP_BACK stack current)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
    if(NOT TARGET ${current} OR current IN_LIST seen OR current MATCHES "::")
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} LINK_LIBRARIES)
      if(links)
        list(APPEND stack ${links})
      endif()
    endif()
    get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND stack ${links})
    endif()
  endwhile()
  set(${result} ${seen} PARENT_SCOPE)
endfunction()

# Every program besides the application that links the undo history (test programs,
# benchmarks, generators) registers it before main (cmake/HistoryRegistration.cpp);
# the application registers it itself at entry. Called once all folders are in.
function(velvorin_register_history_in_programs)
  velvorin_all_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND NOT target STREQUAL "Velvorin")
      velvorin_link_closure(${target} closure)
      if("document_history" IN_LIST closure)
        target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/HistoryRegistration.cpp)
      endif()
    endif()
  endforeach()
endfunction()
