// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ctest's code for a test program that skipped (SKIP_RETURN_CODE).
inline constexpr int kTestsSkippedExitCode = 77;

// Runs every test. A run without failures in which some test called
// GTEST_SKIP ends with kTestsSkippedExitCode, so ctest reports the program as
// skipped instead of passed, after naming the skipped tests.
int RunAllTests();
