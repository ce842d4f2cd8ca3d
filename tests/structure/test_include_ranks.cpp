// SPDX-License-Identifier: GPL-3.0-or-later
// Folders are layers: a file in src/ may include headers of its own folder's
// rank or lower. docs/architecture.md explains the ranks.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A folder takes the rank of its longest listed prefix.
const std::vector<std::pair<QString, int>>& rankTable()
{
    // A lower number is a lower layer. Nested prefixes override their parent: for "draw/ui/x",
    // both draw (3) and draw/ui (6) match, and the longer prefix wins, giving 6.
    static const std::vector<std::pair<QString, int>> table{
        {QStringLiteral("storage"), 1},      {QStringLiteral("core"), 2},           {QStringLiteral("draw"), 3},
        {QStringLiteral("draw/task"), 3},    {QStringLiteral("draw/template"), 3},  {QStringLiteral("lists"), 3},
        {QStringLiteral("prizes"), 3},       {QStringLiteral("winners"), 3},        {QStringLiteral("settings"), 3},
        {QStringLiteral("signin"), 3},       {QStringLiteral("core/migrate"), 4},   {QStringLiteral("render"), 5},
        {QStringLiteral("audio"), 5},        {QStringLiteral("draw/ui"), 6},        {QStringLiteral("core/ui"), 7},
        {QStringLiteral("draw/dialogs"), 7}, {QStringLiteral("lists/ui"), 7},       {QStringLiteral("prizes/ui"), 7},
        {QStringLiteral("winners/ui"), 7},   {QStringLiteral("winners/report"), 7}, {QStringLiteral("designer"), 7},
        {QStringLiteral("settings/ui"), 7},  {QStringLiteral("audio/ui"), 7},       {QStringLiteral("periphery"), 7},
        {QStringLiteral("signin/ui"), 7},    {QStringLiteral("mainwin"), 8},        {QStringLiteral("app"), 9},
        {QStringLiteral("cli"), 9},
    };
    return table;
}

int rankOf(const QString& folder)
{
    // -1 means no prefix matched; checkTree reports such a folder as having no rank.
    int best = -1;
    qsizetype bestLength = -1;
    for (const auto& [prefix, rank] : rankTable()) {
        // A prefix matches only whole path parts: "drawing" does not take draw's rank because the
        // test is prefix + '/', not a bare startsWith.
        if ((folder == prefix || folder.startsWith(prefix + u'/')) && prefix.size() > bestLength) {
            best = rank;
            bestLength = prefix.size();
        }
    }
    return best;
}

QStringList readLines(const QString& fileName)
{
    QFile file(fileName);
    // An unreadable file yields no lines, so it is still counted but adds no faults.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Splitting on '\n' leaves '\r' at the end of CRLF lines. The include pattern stops at the
    // closing quote, so the trailing '\r' does not matter.
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

struct TRankCheck
{
    // One message per offending include or unranked file, plus the number of files checked, so a
    // tree that was never found can be detected.
    QStringList faults;
    int files = 0;
};

// Every quoted include of the tree under src, against the ranks. There is no
// list of exceptions: what a lower folder needs from a higher one goes through
// an interface the lower folder owns.
TRankCheck checkTree(const QDir& src)
{
    // Matches only quoted includes, with optional spaces around '#'. Angle-bracket includes are
    // ignored, and capture 1 is the quoted path.
    static const QRegularExpression includeLine(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"));
    TRankCheck check;
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = src.relativeFilePath(path);
        const QString folder = QFileInfo(file).path();
        // Files directly in src/ have the folder "." and are neither ranked nor counted.
        if (folder == u'.') {
            continue;
        }
        // The file is counted before its rank is looked up, so files in unranked folders still
        // count toward the total.
        ++check.files;
        const int fromRank = rankOf(folder);
        if (fromRank < 0) {
            check.faults << QStringLiteral("src/%1: the folder %2 has no rank").arg(file, folder);
            // In an unranked folder each file gives one fault, and its includes are not examined.
            continue;
        }
        const QStringList lines = readLines(path);
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QRegularExpressionMatch m = includeLine.match(lines.at(n));
            if (!m.hasMatch()) {
                continue;
            }
            const QString target = m.captured(1);
            // Beside the file, or from the root of src/; anything else is
            // generated (moc, build information).
            QString targetFile;
            // Resolves the path beside the including file first, then from the src root. cleanPath
            // folds any "../" so the target folder's rank is looked up on the real path.
            if (QFileInfo::exists(src.filePath(folder + u'/' + target))) {
                targetFile = QDir::cleanPath(folder + u'/' + target);
            } else if (QFileInfo::exists(src.filePath(target))) {
                targetFile = QDir::cleanPath(target);
            } else {
                continue;
            }
            const QString targetFolder = QFileInfo(targetFile).path();
            // Headers at the src root have rank 0, so any folder may include them.
            const int toRank = targetFolder == u'.' ? 0 : rankOf(targetFolder);
            // Equal ranks pass, so same-layer folders such as lists and prizes (both 3) may
            // include each other.
            if (toRank <= fromRank) {
                continue;
            }
            // n + 1 turns the zero-based index into the file's 1-based line number.
            check.faults << QStringLiteral("src/%1:%2: includes %3 (%4, rank %5) from %6 (rank %7)")
                                .arg(file)
                                .arg(n + 1)
                                .arg(target, targetFolder)
                                .arg(toRank)
                                .arg(folder)
                                .arg(fromRank);
        }
    }
    return check;
}

TEST(IncludeRanks, NoIncludeOfTheSourcesPointsToAHigherLayer)
{
    const QDir src(QStringLiteral(CORVALA_SOURCE_DIR "/src"));
    ASSERT_TRUE(src.exists()) << CORVALA_SOURCE_DIR;
    const TRankCheck check = checkTree(src);
    // Fewer than 101 files means the path was wrong, so the test cannot pass with nothing checked.
    EXPECT_GT(check.files, 100) << "the source tree was not found where expected";
    EXPECT_TRUE(check.faults.isEmpty()) << "Includes that point to a higher layer:\n"
                                        << check.faults.join(u'\n').toStdString();
}

void writeFile(const QString& fileName, const QByteArray& text)
{
    // The parent folder is created first. A failed ASSERT_TRUE marks the test failed but returns
    // only from this helper.
    QDir().mkpath(QFileInfo(fileName).path());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A small tree: storage reaching up into core is named with its line, core
// reaching down and a header beside the file pass, an unranked folder is named
// too.
TEST(IncludeRanks, TheCheckNamesFileLineAndLayers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir src(dir.path());
    writeFile(src.filePath(QStringLiteral("core/TData.h")), "#pragma once\n");
    writeFile(src.filePath(QStringLiteral("storage/TFile.h")), "#pragma once\n");
    writeFile(src.filePath(QStringLiteral("storage/TFile.cpp")),
              "// one\n\n#include \"TFile.h\"\n#include \"core/TData.h\"\n#include <QString>\n");
    // core including storage points downward and passes. moc_TData.cpp exists nowhere in the tree,
    // so it is skipped as generated.
    writeFile(src.filePath(QStringLiteral("core/TData.cpp")),
              "#include \"TData.h\"\n#include \"storage/TFile.h\"\n#include \"moc_TData.cpp\"\n");
    writeFile(src.filePath(QStringLiteral("elsewhere/TOther.cpp")), "\n");

    const TRankCheck check = checkTree(src);
    // Two files in core, two in storage and one in elsewhere; the unranked file is counted too.
    EXPECT_EQ(check.files, 5);
    ASSERT_EQ(check.faults.size(), 2) << check.faults.join(u'\n').toStdString();
    EXPECT_TRUE(check.faults.contains(
        QStringLiteral("src/storage/TFile.cpp:4: includes core/TData.h (core, rank 2) from storage (rank 1)")))
        << check.faults.join(u'\n').toStdString();
    EXPECT_TRUE(check.faults.contains(QStringLiteral("src/elsewhere/TOther.cpp: the folder elsewhere has no rank")));
}

} // namespace
