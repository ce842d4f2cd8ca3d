// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestConfig.h"

#include "core/hotkeys/TShortCutList.h"
#include "storage/TIniFileEx.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Outcome of one CLI run. If the process does not finish within 30 seconds or does not exit
// normally, exitCode stays -1 and lines stay empty, so the exit-code assertions fail instead of
// reading stale output.
struct TRun
{
    int exitCode = -1;
    QStringList lines;
    QString err;
};

class HotkeysCliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A missing CLI binary skips each test rather than failing it, so the suite still runs in
        // builds that leave the CLI out.
        if (!QFile::exists(QStringLiteral(CORVALA_CLI_PATH))) {
            GTEST_SKIP() << "corvala-cli is not built at " CORVALA_CLI_PATH;
        }
        ASSERT_TRUE(m_dir.isValid());
    }

    // Puts the text under ShortCutList in section %System% of config.ini inside the temporary
    // folder, which is the folder run() hands to the CLI.
    void writeShortCutList(const QString& text)
    {
        TIniFileEx config(m_dir.filePath(QStringLiteral("config.ini")));
        config.WriteString(QStringLiteral("%System%"), QStringLiteral("ShortCutList"), text);
        ASSERT_TRUE(config.UpdateFile());
    }

    // Runs the CLI with the arguments "hotkeys" and the folder. Splitting stdout with
    // SkipEmptyParts drops the empty piece after a trailing newline, so lines.size() counts only
    // table rows.
    TRun run()
    {
        QProcess process;
        process.start(QStringLiteral(CORVALA_CLI_PATH), {QStringLiteral("hotkeys"), m_dir.path()});
        TRun result;
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit) {
            result.exitCode = process.exitCode();
            result.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            result.err = QString::fromUtf8(process.readAllStandardError());
        }
        return result;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(HotkeysCliTest, ListsTheStoredTable)
{
    TShortCutList keys;
    keys.setMainButton(0x70);
    // The stored code is 0x2000 (Shift) | 0x4000 (Ctrl) | 0x4B ('K') = 0x604B, which is why the
    // last row prints 604B.
    keys.setChoicePrize(scShift | scCtrl | 'K');
    writeShortCutList(keys.toText());

    const TRun result = run();
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    ASSERT_EQ(result.lines.size(), TShortCutList::kCount);
    // Each row is name, code as four hex digits, key text and description, separated by tabs.
    // OpenTask was never set, so its row shows the default Ctrl+O (0x404F).
    EXPECT_EQ(result.lines.first(), QStringLiteral("MainButton\t0070\tF1\t抽奖按钮"));
    EXPECT_EQ(result.lines.at(1), QStringLiteral("OpenTask\t404F\tCtrl+O\t打开当前抽奖任务"));
    EXPECT_EQ(result.lines.last(), QStringLiteral("ChoicePrize\t604B\tShift+Ctrl+K\t转到指定奖项"));
}

TEST_F(HotkeysCliTest, ShortAndDamagedTablesFallBackToTheDefaults)
{
    const QString defaults = TShortCutList().toText();

    // A table cut to 108 characters still exits with 0, but the length must appear on stderr and
    // every row falls back to the defaults, so MainButton is space (0020) again rather than
    // anything stored.
    writeShortCutList(defaults.left(108));
    TRun result = run();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains(u"108")) << result.err.toStdString();
    ASSERT_EQ(result.lines.size(), TShortCutList::kCount);
    EXPECT_EQ(result.lines.first(), QStringLiteral("MainButton\t0020\t空格键\t抽奖按钮"));

    // Garbling the first code is worse than a short table: the exit code becomes 1 and stderr
    // names the bad text, yet the default table is still printed in full.
    writeShortCutList(QStringLiteral("XYZW") + defaults.mid(4));
    result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u"XYZW")) << result.err.toStdString();
    ASSERT_EQ(result.lines.size(), TShortCutList::kCount);
    EXPECT_EQ(result.lines.first(), QStringLiteral("MainButton\t0020\t空格键\t抽奖按钮"));
}
