// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged Access files: a file cut short, a table that runs past the file's
// end, and reads that pass what a file of that size can hold. Each is
// refused with a reason, quickly and without printing anything.
#include "lists/TImportSource.h"
#include "lists/TMdbFile.h"

#include "TestConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

QString fixture(const QString& name)
{
    return QStringLiteral(CORVALA_SHARED_TESTDATA "/mdb/") + name;
}

// Everything written to the process's stderr (the descriptor) meanwhile.
class TCapturedStderr
{
public:
    TCapturedStderr()
    {
        std::fflush(stderr);
        m_file.open();
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    QByteArray finish()
    {
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

class MdbReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(fixture(QStringLiteral("nwind.mdb")))) {
            GTEST_SKIP() << "shared fixture missing: " << s(fixture(QStringLiteral("nwind.mdb")));
        }
        QFile whole(fixture(QStringLiteral("nwind.mdb")));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        m_whole = whole.readAll();
    }

    QString cut(qint64 size)
    {
        const QString name = m_dir.filePath(QStringLiteral("cut-%1.mdb").arg(size));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(m_whole.left(size));
        return name;
    }

    // Rows of every table of the whole file.
    static QHash<QString, qsizetype> rowCounts(const QString& file)
    {
        QHash<QString, qsizetype> counts;
        TMdbFile mdb;
        TMdbFile::OpenFault fault = TMdbFile::OpenFault::None;
        EXPECT_TRUE(mdb.open(file, &fault));
        for (const QString& table : mdb.tableNames()) {
            QStringList columns;
            QList<QStringList> rows;
            QString error;
            EXPECT_TRUE(mdb.readTable(table, &columns, &rows, &error)) << s(error);
            counts.insert(table, rows.size());
        }
        return counts;
    }

    QTemporaryDir m_dir;
    QByteArray m_whole;
};

} // namespace

// Cut at 1.5 MB (the size that once read for minutes into gigabytes of
// memory and warnings) and at other sizes, at page ends and between them:
// refused at once, or every table either whole or refused, never short.
TEST_F(MdbReader, ACutFileIsRefusedOrReadWholeNeverShort)
{
    const QHash<QString, qsizetype> whole = rowCounts(fixture(QStringLiteral("nwind.mdb")));
    ASSERT_EQ(whole.value(QStringLiteral("Order Details")), 2155);
    const qint64 size = m_whole.size();
    struct TCase
    {
        qint64 size;
        bool wholePages;
    };
    const TCase cases[] = {
        {1500000, false}, {366 * 4096, true}, {size / 2 + 1, false}, {(size / 4096 - 8) * 4096, true}, {3 * 4096, true},
    };
    TCapturedStderr captured;
    int refusedTables = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.size);
        const QString file = cut(c.size);
        QString error;
        auto source = TImportSource::open(file, &error);
        if (!c.wholePages) {
            EXPECT_FALSE(source);
            EXPECT_TRUE(error.contains(QStringLiteral("截断")) && error.contains(QStringLiteral("损坏"))) << s(error);
            continue;
        }
        if (!source) {
            EXPECT_TRUE(error.contains(QStringLiteral("损坏"))) << s(error);
            continue;
        }
        const QStringList tables = source->sheetNames();
        for (int i = 0; i < tables.size(); ++i) {
            TImportSheet sheet;
            if (source->readSheet(i, false, &sheet, &error)) {
                EXPECT_EQ(sheet.rowCount(), whole.value(tables.at(i))) << s(tables.at(i));
            } else {
                ++refusedTables;
                EXPECT_TRUE(error.contains(QStringLiteral("损坏")) || error.contains(QStringLiteral("无法读取")))
                    << s(error);
                EXPECT_EQ(sheet.rowCount(), 0);
            }
        }
    }
    const QByteArray printed = captured.finish();
    EXPECT_GT(refusedTables, 0) << "a cut at a page end loses the tables behind it";
    EXPECT_TRUE(printed.isEmpty()) << printed.left(500).toStdString();
}

// The limits themselves, made small on the whole file: each one refuses the
// table with its reason and hands out no rows.
TEST_F(MdbReader, EachLimitRefusesTheTableWithItsReason)
{
    const TMdbFile::TLimits defaults = TMdbFile::TLimits::forFileSize(m_whole.size());
    EXPECT_GE(defaults.MaxRows, m_whole.size() / 4);
    EXPECT_GE(defaults.MaxMillis, 5000);
    struct TCase
    {
        const char* name;
        TMdbFile::TLimits limits;
        const char* reason;
    };
    const TCase cases[] = {
        {"rows", {100, defaults.MaxBytes, defaults.MaxMillis}, "远超"},
        {"memory", {defaults.MaxRows, 20000, defaults.MaxMillis}, "远超"},
        {"time", {defaults.MaxRows, defaults.MaxBytes, -1}, "超过了"},
        {"defaults", defaults, nullptr},
    };
    TMdbFile mdb;
    TMdbFile::OpenFault fault = TMdbFile::OpenFault::None;
    ASSERT_TRUE(mdb.open(fixture(QStringLiteral("nwind.mdb")), &fault));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        mdb.setLimits(c.limits);
        QStringList columns;
        QList<QStringList> rows;
        QString error;
        const bool read = mdb.readTable(QStringLiteral("Order Details"), &columns, &rows, &error);
        EXPECT_EQ(read, c.reason == nullptr) << s(error);
        if (c.reason) {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason)) && error.contains(QStringLiteral("Order Details")))
                << s(error);
            EXPECT_TRUE(rows.isEmpty());
        } else {
            EXPECT_EQ(rows.size(), 2155);
        }
    }
}
