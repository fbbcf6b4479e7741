# What every test runs with: offscreen widgets; under the sanitizers, the leak reports of Qt's own
# platform plugin left out (under ThreadSanitizer the reports inside Qt's own code), a stack with
# each finding, and more time (the code runs slower).
set(VELMORA_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false")
set(VELMORA_TEST_TIME_FACTOR 1)
# A cross build's tests run under the emulator, which they are told of with its options: a test that
# runs itself again runs under it too.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  string(JOIN " " emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  set(VELMORA_TEST_TIME_FACTOR 10)
  list(APPEND VELMORA_TEST_ENVIRONMENT "VELMORA_EMULATOR=${emulator}")
endif()
if(VELMORA_SANITIZE STREQUAL "thread")
  list(APPEND VELMORA_TEST_ENVIRONMENT
    "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan.supp:second_deadlock_stack=1:history_size=4")
  set(VELMORA_TEST_TIME_FACTOR 8)
elseif(VELMORA_SANITIZE)
  list(APPEND VELMORA_TEST_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1")
  set(VELMORA_TEST_TIME_FACTOR 4)
endif()
# A test that bounds the program's own count of time (a quit's) scales the bound by the same factor,
# and so does QtTest's own bound on one test function (5 minutes), which otherwise aborts a long
# function that the slower code has not finished yet.
list(APPEND VELMORA_TEST_ENVIRONMENT "VELMORA_TEST_TIME_FACTOR=${VELMORA_TEST_TIME_FACTOR}")
if(NOT VELMORA_TEST_TIME_FACTOR EQUAL 1)
  math(EXPR function_limit_ms "300000 * ${VELMORA_TEST_TIME_FACTOR}")
  list(APPEND VELMORA_TEST_ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${function_limit_ms}")
endif()

# velmora_add_qtest(NAME SOURCES... LIBS ...): one QtTest executable registered with CTest.
# Each test runs offscreen in its own working folder, so files it writes into "./" stay apart.
# With PARTS part... the executable is registered once for each part, as NAME_part, with the test
# functions and rows that velmora_test_part_<part> (a list) names as its arguments, so that the
# parts run side by side.
function(velmora_add_qtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;PARTS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
  # The bound catches a test that hangs, not a busy machine: the window tests that take a minute
  # and a half on a shared machine take twice that beside four busy loops.
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${VELMORA_TEST_TIME_FACTOR}")
  set(parts "${T_PARTS}")
  if(NOT parts)
    set(parts "-")   # the executable as one test
  endif()
  foreach(part IN LISTS parts)
    if(part STREQUAL "-")
      set(test ${name})
      set(arguments "")
    else()
      set(test ${name}_${part})
      set(arguments ${velmora_test_part_${part}})
    endif()
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/run/${test})
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME ${test} COMMAND ${name} ${arguments} WORKING_DIRECTORY ${workdir})
    set_tests_properties(${test} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${VELMORA_TEST_ENVIRONMENT}")
  endforeach()
endfunction()

# Every tst_*.cpp of a folder becomes one test executable linked to LIBS. Qt's test and widget
# headers are compiled once for the folder, with its first test, and every other test of it uses
# them. GCC takes them beside a test's own extra definitions as long as the ones they were made with
# agree, as they do within a folder (not across: each folder names its own fixtures); clang refuses
# any difference, so there each test compiles the headers itself.
function(velmora_add_qtest_folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  set(pch_owner "")
  foreach(src ${test_sources})
    get_filename_component(name ${src} NAME_WE)
    velmora_add_qtest(${name} SOURCES ${src} LIBS ${T_LIBS})
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      continue()
    endif()
    if(pch_owner)
      target_precompile_headers(${name} REUSE_FROM ${pch_owner})
    else()
      target_precompile_headers(${name} PRIVATE <QtTest/QtTest> <QtWidgets/QtWidgets>)
      set(pch_owner ${name})
    endif()
    # The compile unit AUTOMOC adds is empty for a test whose source includes its moc output:
    # loading the precompiled header would be all of its cost.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endforeach()
endfunction()
