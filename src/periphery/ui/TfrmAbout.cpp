// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmAbout.h"

#include "CorvalaBuildInfo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QString TfrmAbout::Version()
{
    // The version text comes from the build-info macro, fixed at build time.
    return QStringLiteral(CORVALA_VERSION);
}

QList<TfrmAbout::TLibrary> TfrmAbout::Libraries()
{
    // Qt's version is read at run time through qVersion, so it can differ from the build-time Qt
    // version shown in the header line. The others come from build macros, and SQLite and the font
    // have none, so their version stays empty.
    const auto v = [](const char* text) { return QString::fromLatin1(text); };
    return {
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion()), QStringLiteral("界面、绘图、数据库访问、打印"),
         QStringLiteral("LGPL-3.0")},
        {QStringLiteral("SQLite"), {}, QStringLiteral("抽奖数据库"), QStringLiteral("公有领域 (Public Domain)")},
        {QStringLiteral("GStreamer"), v(CORVALA_GSTREAMER_VERSION), QStringLiteral("音乐和音效播放"),
         QStringLiteral("LGPL-2.1-or-later")},
        {QStringLiteral("minizip (zlib)"), v(CORVALA_MINIZIP_VERSION), QStringLiteral("读取 .xlsx 文件"),
         QStringLiteral("Zlib")},
        {QStringLiteral("libxlsxwriter"), v(CORVALA_XLSXWRITER_VERSION), QStringLiteral("写入 .xlsx 文件"),
         QStringLiteral("BSD-2-Clause")},
        {QStringLiteral("libgsf"), v(CORVALA_GSF_VERSION), QStringLiteral("读写 .xls 文件"),
         QStringLiteral("LGPL-2.1")},
        {QStringLiteral("mdbtools"), v(CORVALA_MDB_VERSION), QStringLiteral("读取 Access 数据库"),
         QStringLiteral("LGPL-2.0-or-later")},
        {QStringLiteral("libsodium"), v(CORVALA_SODIUM_VERSION), QStringLiteral("密码保存、随机抽取"),
         QStringLiteral("ISC")},
        {QStringLiteral("文泉驿微米黑"),
         {},
         QStringLiteral("中文字体"),
         QStringLiteral("Apache-2.0 或 GPL-3.0 (字体例外)")},
    };
}

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于"));

    // When the application has no display name, the built-in program title is used instead.
    auto* title = new QLabel(QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("朔弦全能抽奖软件")
                                                                              : QApplication::applicationDisplayName(),
                             this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    auto* version = new QLabel(
        QStringLiteral("版本 %1　（Qt %2 编译）").arg(Version(), QStringLiteral(CORVALA_QT_BUILD_VERSION)), this);
    version->setObjectName(QStringLiteral("lbVersion"));
    auto* licence = new QLabel(QStringLiteral("本软件是自由软件，按 GNU 通用公共许可证第 3 版或更高版本"
                                              "（GPL-3.0-or-later）发布。它使用了以下组件："),
                               this);
    licence->setWordWrap(true);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tvLibraries"));
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("组件"), QStringLiteral("版本"), QStringLiteral("用途"), QStringLiteral("许可证")});
    const QList<TLibrary> libraries = Libraries();
    m_table->setRowCount(int(libraries.size()));
    for (int row = 0; row < libraries.size(); ++row) {
        const TLibrary& lib = libraries.at(row);
        // An empty version is shown as a dash, so no version cell is blank.
        const QString cells[] = {lib.name, lib.version.isEmpty() ? QStringLiteral("—") : lib.version, lib.use,
                                 lib.licence};
        for (int col = 0; col < 4; ++col) {
            m_table->setItem(row, col, new QTableWidgetItem(cells[col]));
        }
    }
    // The table is read-only and takes no focus, which leaves Enter to the default close button.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Columns and rows are sized to their contents first, because the minimum size below is
    // measured from those widths and heights.
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addWidget(licence);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    // The minimum table size adds the column widths and the header widths plus a few pixels of
    // frame. The height assumes every row is as tall as row 0. Example: a 25-pixel header and 9
    // rows of 30 pixels give 25+270+4=299.
    int width = m_table->verticalHeader()->width() + 4;
    for (int col = 0; col < m_table->columnCount(); ++col) {
        width += m_table->columnWidth(col);
    }
    const int height = m_table->horizontalHeader()->height() + m_table->rowHeight(0) * m_table->rowCount() + 4;
    m_table->setMinimumSize(width + 24, height);
    // QIcon::fromTheme gives a null icon when the current theme has no such name, and the window
    // then keeps its default icon.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("corvala")));
}
