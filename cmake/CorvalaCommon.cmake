# SPDX-License-Identifier: GPL-3.0-or-later
# One interface target carries the language level, warnings and Qt definitions
# for every corvala target.
add_library(corvala_common INTERFACE)
target_compile_features(corvala_common INTERFACE cxx_std_20)
target_compile_options(corvala_common INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
if(CORVALA_WERROR)
    target_compile_options(corvala_common INTERFACE -Werror)
endif()
# Sources are UTF-8; Chinese texts are u"" / QStringLiteral literals, never
# implicit conversions from char*. GStreamer and GLib headers use "signals".
target_compile_definitions(corvala_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_KEYWORDS
    QT_NO_FOREACH
    QT_USE_QSTRINGBUILDER
    QT_DISABLE_DEPRECATED_BEFORE=0x060400
)
target_compile_options(corvala_common INTERFACE -finput-charset=UTF-8 -fexec-charset=UTF-8)

# Sanitizers go on every target at once: a library built with ASan linked into
# a program without it does not link.
if(CORVALA_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang and its runtime (apt-get install clang libclang-rt-14-dev); "
                            "configure with CC=clang CXX=clang++")
    endif()
    target_compile_options(corvala_common INTERFACE -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
    target_link_options(corvala_common INTERFACE -fsanitize=address)
elseif(CORVALA_SANITIZE)
    # Programs the build runs and the tests carry the suppressions for leaks
    # inside system libraries; what leaks in our code still fails.
    set(CORVALA_SANITIZER_ENV "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan-suppressions.txt")
    target_compile_options(corvala_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                    -fno-sanitize-recover=undefined)
    target_link_options(corvala_common INTERFACE -fsanitize=address,undefined)
endif()

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# corvala_add_test(NAME SOURCES a.cpp ... LIBS lib ... [GUI])
# One executable per test file group, registered with ctest. GUI tests get a
# QApplication on the offscreen platform, others a QCoreApplication.
function(corvala_add_test name)
    cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_GUI)
        target_link_libraries(${name} PRIVATE corvala_testmain_gui)
    else()
        target_link_libraries(${name} PRIVATE corvala_testmain_core)
    endif()
    target_link_libraries(${name} PRIVATE ${T_LIBS} corvala_common GTest::gtest GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set(env "QT_QPA_PLATFORM=offscreen;CORVALA_RUN_DIR=${CORVALA_RUN_DIR};LC_ALL=C.UTF-8")
    if(CORVALA_SANITIZER_ENV)
        list(APPEND env "${CORVALA_SANITIZER_ENV}")
    endif()
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${env}"
        TIMEOUT 600
        SKIP_RETURN_CODE 77)
endfunction()

# corvala_add_font_variant(NAME): runs a test program that pins its fonts
# (TestFonts::TPinnedFontEnvironment) once more with Noto CJK in place of
# WenQuanYi, so its checks hold with either font set.
function(corvala_add_font_variant name)
    add_test(NAME ${name}_noto COMMAND ${name} --gtest_brief=1)
    set(env "QT_QPA_PLATFORM=offscreen;CORVALA_RUN_DIR=${CORVALA_RUN_DIR};LC_ALL=C.UTF-8;CORVALA_TEST_FONT=noto")
    if(CORVALA_SANITIZER_ENV)
        list(APPEND env "${CORVALA_SANITIZER_ENV}")
    endif()
    set_tests_properties(${name}_noto PROPERTIES
        ENVIRONMENT "${env}"
        TIMEOUT 600)
endfunction()

# corvala_add_bench(NAME SOURCES a.cpp ... LIBS lib ...)
function(corvala_add_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} corvala_common benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/CorvalaSubfolders.cmake)
