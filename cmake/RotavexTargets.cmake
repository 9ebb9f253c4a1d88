# Small helpers shared by every folder's CMakeLists.

# Marks a target as one that uses wxWidgets. Only such targets see wx's
# include path, so a wx include in the model or the value classes fails to
# build instead of slipping through.
function(rvx_use_wx target)
  target_include_directories(${target} SYSTEM PRIVATE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} PRIVATE ${wxWidgets_DEFINITIONS})
  target_compile_options(${target} PRIVATE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${target} PRIVATE ${wxWidgets_LIBRARIES})
endfunction()

# rvx_test_code(target)
# A test's own code is compiled for a quick build: without debug
# information (a failing test names its file and line itself, and the code
# it tests keeps its line tables, so a backtrace or a debugger still finds
# the program's places) and with the first level of optimisation. In the
# test programs' sources the debug information and the second level's
# passes took more than a third of the compiler's time, most of it for the
# test framework's macros, while the tests spend their time in the
# program's code, which keeps the program's flags.
function(rvx_test_code target)
  target_compile_options(${target} PRIVATE -O1 -g0)
endfunction()

# rvx_unity_tests(target)
# A test program's sources are compiled each on its own, whatever the
# tree's unity build (ROTAVEX_UNITY_BUILD in the top CMakeLists): the test
# files of one program each keep their own small helpers and fixtures
# under the same names (the display's environment, a key press, a grid of
# cells), which is as a test file should be, and most programs have one
# or two sources, where a batch saves little.
function(rvx_unity_tests target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
endfunction()

# The time a test program has: 300 s, and three times that in the fuzz tree,
# where the sanitizers make every program two to three times slower.
set(RVX_TEST_TIMEOUT 300)
if(ROTAVEX_FUZZ)
  set(RVX_TEST_TIMEOUT 900)
endif()

# The sources that many test programs list, each with the library of
# testsupport/CMakeLists.txt that holds it compiled once.
foreach(pair
    testsupport/EventBuilder.cpp=rvx_test_events
    testsupport/EventFileFixtures.cpp=rvx_test_events
    testsupport/ModelTestSetup.cpp=rvx_model_test_setup
    generators/SampleEvents.cpp=rvx_sample_events
    generators/TimetableChecker.cpp=rvx_timetable_checker
    roster/tests/RosterBed.cpp=rvx_roster_bed)
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 library)
  set(RVX_SHARED_TEST_SOURCE_${source} ${library})
endforeach()

# rvx_add_test(NAME name SOURCES ... LIBS ... [WX [WM]] [ENV VAR=value ...])
# One GoogleTest executable registered with ctest as one test. Tests that
# create windows pass WX: each runs on a virtual display of its own
# (testsupport/run-on-display), so window tests run in parallel without
# taking the keyboard focus from each other. WM adds a window manager on that
# display, for tests of stacking and focus as a desktop gives them. ENV sets
# variables for the run: ROTAVEX_TEST_SCREEN=1024x600x24 gives the display
# that size, GDK_DPI_SCALE=1.5 makes the desktop's text that much larger.
# COST gives a long test's seconds (as on a busy machine): ctest starts the
# tests of most cost first, and without the figures of an earlier run in
# the build tree it otherwise starts them in the order they were added, so
# that a long test added late runs alone at the end of a run on few cores.
function(rvx_add_test)
  cmake_parse_arguments(T "WX;WM" "NAME;COST" "SOURCES;LIBS;ENV" ${ARGN})
  # The shared sources a test names among its sources come from the one
  # library that holds them compiled (testsupport/CMakeLists.txt), rather
  # than compiled again for each of the programs that name them.
  set(sources)
  foreach(source ${T_SOURCES})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${path})
    if(DEFINED RVX_SHARED_TEST_SOURCE_${path})
      set(library ${RVX_SHARED_TEST_SOURCE_${path}})
      if(NOT library IN_LIST T_LIBS)
        list(PREPEND T_LIBS ${library})
      endif()
    else()
      list(APPEND sources ${source})
    endif()
  endforeach()
  set(T_SOURCES ${sources})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  rvx_test_code(${T_NAME})
  rvx_unity_tests(${T_NAME})
  if(T_WX)
    rvx_use_wx(${T_NAME})
    set(launcher ${PROJECT_SOURCE_DIR}/testsupport/run-on-display)
    if(T_WM)
      list(APPEND launcher --wm)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${launcher} $<TARGET_FILE:${T_NAME}> --gtest_brief=1)
    set_tests_properties(${T_NAME} PROPERTIES LABELS display)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
  endif()
  set(environment "ROTAVEX_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data" ${T_ENV})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${RVX_TEST_TIMEOUT} ENVIRONMENT "${environment}")
  if(T_COST)
    set_tests_properties(${T_NAME} PROPERTIES COST ${T_COST})
  endif()
endfunction()

# rvx_add_theme_runs(name [WM])
# Runs the window test `name` (made by rvx_add_test ... WX) under each of
# the desktop themes the program must read under: the light theme as
# `name` itself, the dark, high-contrast and inverse high-contrast themes
# as name_dark, name_contrast and name_inverse. The themes are the
# toolkit's own (GTK 3 carries them), chosen as a user does, through
# GTK_THEME.
function(rvx_add_theme_runs name)
  cmake_parse_arguments(T "WM" "" "" ${ARGN})
  set(launcher ${PROJECT_SOURCE_DIR}/testsupport/run-on-display)
  if(T_WM)
    list(APPEND launcher --wm)
  endif()
  set(data "ROTAVEX_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${data};GTK_THEME=Adwaita")
  foreach(pair "dark=Adwaita:dark" "contrast=HighContrast" "inverse=HighContrastInverse")
    string(REPLACE "=" ";" parts ${pair})
    list(GET parts 0 suffix)
    list(GET parts 1 theme)
    add_test(NAME ${name}_${suffix} COMMAND ${launcher} $<TARGET_FILE:${name}> --gtest_brief=1)
    set_tests_properties(${name}_${suffix} PROPERTIES LABELS display TIMEOUT 300
      ENVIRONMENT "${data};GTK_THEME=${theme}")
  endforeach()
endfunction()

# rvx_split_test(name part FILTER pattern [WM] [TIMEOUT seconds] [COST seconds])
# Runs the tests of the program of test `name` (made by rvx_add_test) that
# match the GoogleTest pattern as a test of its own, name_part, beside the
# rest, which `name` keeps: a long program then takes part of the time
# each. A window test's part gets a display of its own (WM: with a window
# manager, as `name` was given). Both get TIMEOUT seconds (300 unless
# given; `name` keeps the longest it was given). A test may be split more
# than once: `name` keeps what no part takes. COST as for rvx_add_test.
function(rvx_split_test name part)
  cmake_parse_arguments(T "WM" "FILTER;TIMEOUT;COST" "" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # The environment `name` had before any split, and the parts taken.
  get_property(split_before GLOBAL PROPERTY RVX_SPLIT_${name}_ENVIRONMENT SET)
  if(NOT split_before)
    get_test_property(${name} ENVIRONMENT original)
    set_property(GLOBAL PROPERTY RVX_SPLIT_${name}_ENVIRONMENT "${original}")
    set_property(GLOBAL PROPERTY RVX_SPLIT_${name}_TIMEOUT 0)
  endif()
  get_property(environment GLOBAL PROPERTY RVX_SPLIT_${name}_ENVIRONMENT)
  get_property(taken GLOBAL PROPERTY RVX_SPLIT_${name}_TAKEN)
  get_property(longest GLOBAL PROPERTY RVX_SPLIT_${name}_TIMEOUT)
  if(taken)
    set(taken "${taken}:${T_FILTER}")
  else()
    set(taken "${T_FILTER}")
  endif()
  if(T_TIMEOUT GREATER longest)
    set(longest ${T_TIMEOUT})
  endif()
  set_property(GLOBAL PROPERTY RVX_SPLIT_${name}_TAKEN "${taken}")
  set_property(GLOBAL PROPERTY RVX_SPLIT_${name}_TIMEOUT ${longest})
  get_test_property(${name} LABELS labels)
  set(launcher)
  if(labels STREQUAL "display")
    set(launcher ${PROJECT_SOURCE_DIR}/testsupport/run-on-display)
    if(T_WM)
      list(APPEND launcher --wm)
    endif()
  endif()
  add_test(NAME ${name}_${part} COMMAND ${launcher} $<TARGET_FILE:${name}> --gtest_brief=1)
  set_tests_properties(${name}_${part} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "${environment};GTEST_FILTER=${T_FILTER}")
  if(T_COST)
    set_tests_properties(${name}_${part} PROPERTIES COST ${T_COST})
  endif()
  if(NOT labels STREQUAL "NOTFOUND")
    set_tests_properties(${name}_${part} PROPERTIES LABELS "${labels}")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${longest}
    ENVIRONMENT "${environment};GTEST_FILTER=-${taken}")
endfunction()
