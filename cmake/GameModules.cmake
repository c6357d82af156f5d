# Helpers shared by every module's CMakeLists.txt.

# Adds each sub-folder of DIR that has its own CMakeLists.txt, in name order,
# so modules can be added without touching a shared list.
function(add_module_folders DIR)
  file(GLOB children RELATIVE ${DIR} ${DIR}/*)
  list(SORT children)
  foreach(child ${children})
    # GAME_MODULE_FILTER (a list of folder names) limits a build to some modules.
    if(DEFINED GAME_MODULE_FILTER AND NOT child IN_LIST GAME_MODULE_FILTER)
      continue()
    endif()
    if(IS_DIRECTORY ${DIR}/${child} AND EXISTS ${DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${DIR}/${child})
    endif()
  endforeach()
endfunction()

# game_library(NAME [SOURCES ...] [DEPS ...] [PUBLIC_LIBS ...])
# A static library of our own code: warnings as errors, repository-root includes.
# Without SOURCES every .cpp of the calling folder is taken.
function(game_library NAME)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS;PUBLIC_LIBS" ${ARGN})
  if(NOT L_SOURCES)
    file(GLOB L_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${NAME} STATIC ${L_SOURCES})
  target_link_libraries(${NAME} PUBLIC game_includes ${L_DEPS} ${L_PUBLIC_LIBS})
endfunction()

# game_test(NAME SOURCES ... LIBS ... [LABEL unit|e2e|screenshot])
# A GoogleTest executable; every test case becomes a CTest test. Tests labelled
# "unit" (the default) are run a second time under the sanitizers in CI. Every test program
# runs with a temporary XDG_DATA_HOME of its own (tests/support/TestDataHome.cpp).
function(game_test NAME)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  # Each test program gets a temporary data folder of its own (never the player's).
  add_executable(${NAME} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/TestDataHome.cpp)
  target_link_libraries(${NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main game_includes)
  gtest_discover_tests(${NAME} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()

# game_bench(NAME SOURCES ... LIBS ...): a Google Benchmark executable (not a test).
function(game_bench NAME)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${B_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main game_includes)
endfunction()
