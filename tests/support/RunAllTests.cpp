// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunAllTests.h"

#include <gtest/gtest.h>

#include <cstdio>

int RunAllTests()
{
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    // A failed run keeps gtest's nonzero result, and a run with no skips returns 0 unchanged. Only
    // a clean run that has skips goes on to the listing and the exit code 77.
    if (result != 0 || run.skipped_test_count() == 0) {
        return result;
    }
    // --gtest_brief hides skipped tests; name them so the reason is one
    // `ctest -V` away.
    for (int s = 0; s < run.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *run.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            // result() is checked before use, so a test without a result is passed over.
            if (info.result() && info.result()->Skipped()) {
                std::printf("[  SKIPPED ] %s.%s\n", info.test_suite_name(), info.name());
            }
        }
    }
    std::printf("%d test(s) passed, %d skipped\n", run.successful_test_count(), run.skipped_test_count());
    return kTestsSkippedExitCode;
}
