# Helpers that give every library, executable and test the same shape.
#
#   tavora_library(<name> SOURCES ... [DEPS ...])
#   tavora_test(<name> SOURCES ... [DEPS ...] [ENVIRONMENT ...] [COST <seconds>])
#
# Every test program runs in a folder of its own (tests/support/test_main.cpp),
# and is one ctest test: its tests run one after the other in one process, so
# each test must leave nothing behind that the next one could trip over, and
# the suite pays a program's start once, not once per test.
# A test program's sources compile as a few unity sources, which takes a
# third of the time of compiling each on its own: the names a test file keeps
# to itself (in its anonymous namespace) must differ from its program's
# other files'.
# Tests compile with GoogleTest precompiled; tests of the Qt front end (those
# that link tavora_qt or a Qt module) with Qt's headers precompiled as well.
#
# Libraries are static, include from src/ ("platform/basic/error.h"), and are
# recorded so the Qt Widgets check can walk them.  They compile as unity
# sources as well, which halves a build on a machine of few cores: the names
# a source keeps to itself must differ from its library's other sources'.

include(${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaders.cmake)

function(tavora_library name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC tavora_policy ${A_DEPS})
    set_property(GLOBAL APPEND PROPERTY TAVORA_LIBRARIES ${name})
endfunction()

function(tavora_test name)
    cmake_parse_arguments(A "" "COST" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${name} ${A_SOURCES})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
        TAVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        TAVORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_link_libraries(${name} PRIVATE tavora_policy GTest::gtest GTest::gmock tavora_test_main ${A_DEPS})
    if(A_DEPS MATCHES "(^|;)Qt6::Test(;|$)")
        # QtTest names each program's own folders in two macros, for
        # QFINDTESTDATA, which no test uses: without them the programs that
        # use QtTest share one precompiled header.
        get_target_property(qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
        list(FILTER qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
        set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qt_test_definitions}")
        tavora_precompile_headers(${name} qt_testlib ${TAVORA_PCH_QT_HEADERS} ${TAVORA_PCH_GTEST_HEADERS})
    elseif(A_DEPS MATCHES "(^|;)(tavora_qt|Qt6::[A-Za-z]+)(;|$)")
        tavora_precompile_headers(${name} qt_test ${TAVORA_PCH_QT_HEADERS} ${TAVORA_PCH_GTEST_HEADERS})
    else()
        tavora_precompile_headers(${name} test ${TAVORA_PCH_GTEST_HEADERS})
    endif()
    add_test(NAME ${name} COMMAND ${name})
    if(A_ENVIRONMENT)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${A_ENVIRONMENT}")
    endif()
    # ctest starts tests in descending COST: the longest programs (COST, the
    # seconds of a sanitized run) go first, so that on a machine of few cores
    # the short ones fill in beside them rather than one long program running
    # alone at the end.
    if(A_COST)
        set_tests_properties(${name} PROPERTIES COST ${A_COST})
    endif()
endfunction()
