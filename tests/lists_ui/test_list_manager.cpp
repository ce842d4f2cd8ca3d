// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/export/TExportTable.h"
#include "core/export/XlsxExport.h"
#include "core/ui/TSharedDialogs.h"
#include "draw/task/TDrawStartup.h"
#include "lists/TCandidateImporter.h"
#include "lists/TextImport.h"
#include "lists/ui/BackgroundImport.h"
#include "lists/ui/BackgroundRead.h"
#include "lists/ui/TCandidateTableModel.h"
#include "lists/ui/TFrameWatch.h"
#include "lists/ui/TfrmGenerateNumber.h"
#include "lists/ui/TfrmListDataEdit.h"
#include "lists/ui/TfrmLocateDialog.h"
#include "lists/ui/TfrmPictureAdjustSize.h"
#include "lists/ui/TfrmPictureFormatConver.h"
#include "lists/ui/TfrmUpdateZoneNo.h"
#include "lists/ui/TfrmXLSImportSetup.h"
#include "storage/TextCodec.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>

namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

// Answers the modal windows the next command opens, in order: each step gets
// the window and acts on it. Message texts are recorded.
class TModalScript : public QObject
{
public:
    using TStep = std::function<void(QWidget*)>;

    explicit TModalScript(std::deque<TStep> steps)
        : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() { poll(); });
        m_timer.start(10);
    }

    QStringList messages;
    QList<QMessageBox::Icon> icons;
    bool done() const { return m_steps.empty(); }

    static TStep press(QMessageBox::StandardButton button)
    {
        return [button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            box->button(button)->click();
        };
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || m_steps.empty() || modal == m_last) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text();
            icons << box->icon();
        }
        m_last = modal;
        TStep step = std::move(m_steps.front());
        m_steps.pop_front();
        step(modal);
        QTimer::singleShot(0, this, [this]() { m_last = nullptr; });
    }

    std::deque<TStep> m_steps;
    QTimer m_timer;
    QWidget* m_last = nullptr;
};

class ListManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_data = std::make_unique<TfrmPublic>(m_dir.path());
        TDrawStartup::Start(*m_data);
        ASSERT_TRUE(m_data->databaseOpen());
        m_form = std::make_unique<TfrmListDataEdit>(*m_data);
        m_form->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        m_form.reset();
        m_data.reset();
    }

    QString writeText(const QString& name, const QString& text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(TextCodec::toGbk(text));
        return path;
    }

    QStringList numbers() const
    {
        QStringList out;
        TCandidateTableModel* m = m_form->candidateModel();
        for (int r = 0; r < m->storedCount(); ++r) {
            out << m->candidateAt(r).Number;
        }
        return out;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TfrmPublic> m_data;
    std::unique_ptr<TfrmListDataEdit> m_form;
};

TEST_F(ListManager, CreateListImportTextAndCountRecords)
{
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("抽奖名单管理"));
    EXPECT_EQ(m_form->listGrid()->rowCount(), 1);
    EXPECT_EQ(s(m_form->counter()->text()), "共0条记录");

    TModalScript newList({[](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("edText"))->setText(QStringLiteral("二组"));
        qobject_cast<QDialog*>(w)->accept();
    }});
    m_form->NewList();
    ASSERT_TRUE(newList.done());
    ASSERT_EQ(m_form->listGrid()->rowCount(), 2);
    EXPECT_EQ(s(m_form->listGrid()->item(m_form->listGrid()->currentRow(), 0)->text()), "二组");
    const int group = m_form->currentGroupId();
    EXPECT_GT(group, 1);

    // The second "002" asks; No keeps it with a suffix; the summary follows.
    const QString file =
        writeText(QStringLiteral("list.txt"), QStringLiteral("001,张三,销售\r\n002,李四\r\n\r\n002,王五\r\n"));
    TModalScript import({TModalScript::press(QMessageBox::No), TModalScript::press(QMessageBox::Ok)});
    m_form->ImportFile(file);
    ASSERT_TRUE(import.done());
    ASSERT_EQ(import.messages.size(), 2);
    EXPECT_EQ(s(import.messages.at(0)), "“002”记录重复，是否去掉所有重复记录？");
    EXPECT_EQ(s(import.messages.at(1)), "数据导入完成！本次导入3条记录(其中重复记录1条)。");
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("002(重复1)")}));
    EXPECT_EQ(m_form->candidateModel()->candidateAt(0).Memo, QStringLiteral("张三 销售"));
    EXPECT_EQ(s(m_form->counter()->text()), "当前第3条/共3条记录");
    // The suffixed row is marked.
    EXPECT_EQ(m_form->candidateModel()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xFF, 0xE1));
    EXPECT_FALSE(m_form->candidateModel()->index(0, 0).data(Qt::BackgroundRole).isValid());

    // A list with candidates cannot be deleted until it is cleared.
    TModalScript refuse({TModalScript::press(QMessageBox::Ok)});
    m_form->DeleteList();
    ASSERT_EQ(refuse.messages.size(), 1);
    EXPECT_EQ(s(refuse.messages.first()), "当前名单“二组”已存在数据，请先清空该名单内的数据后再删除！");
}

// U+0378 and U+0379 are unassigned: no font draws them, whatever is
// installed, as the projector would show "李□".
TEST_F(ListManager, NamesNoFontDrawsAreCountedInTheListAndAfterAnImport)
{
    const QString li = QStringLiteral("李") + QChar(0x0378);
    const QString file = writeText(QStringLiteral("rare.txt"),
                                   li + QStringLiteral(",销售\r\n王五\r\n") + QChar(0x0379) + QStringLiteral("丰\r\n"));
    TModalScript import({TModalScript::press(QMessageBox::Ok)});
    m_form->ImportFile(file);
    ASSERT_TRUE(import.done());
    ASSERT_EQ(import.messages.size(), 1);
    EXPECT_EQ(s(import.messages.at(0)),
              "数据导入完成！本次导入3条记录。\n2 个名字含有无法显示的字符，请看名单下方的提示。");
    QLabel* notice = m_form->undrawableNotice();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(s(notice->text()), "2 个名字含有无法显示的字符");
    EXPECT_TRUE(notice->toolTip().contains(li + QStringLiteral("（U+0378）"))) << s(notice->toolTip());
    EXPECT_TRUE(notice->toolTip().contains(QStringLiteral("U+0379"))) << s(notice->toolTip());

    // A second import names only what it brought in; the list shows all.
    const QString more =
        writeText(QStringLiteral("more.txt"), QStringLiteral("赵") + QChar(0x0378) + QStringLiteral("\r\n"));
    TModalScript second({TModalScript::press(QMessageBox::Ok)});
    m_form->ImportFile(more);
    ASSERT_EQ(second.messages.size(), 1);
    EXPECT_EQ(s(second.messages.at(0)),
              "数据导入完成！本次导入1条记录。\n1 个名字含有无法显示的字符，请看名单下方的提示。");
    EXPECT_EQ(s(notice->text()), "3 个名字含有无法显示的字符");

    // Mending the names in the grid takes the notice away.
    TCandidateTableModel* model = m_form->candidateModel();
    for (int row : {0, 2, 3}) {
        ASSERT_TRUE(model->setData(model->index(row, TCandidateTableModel::colNumber), QStringLiteral("名%1").arg(row),
                                   Qt::EditRole));
    }
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(notice->text().isEmpty());

    // Names every font set draws leave it hidden, and an import says nothing more.
    const QString plain = writeText(QStringLiteral("plain.txt"), QStringLiteral("张三\r\nAB 12\r\n"));
    TModalScript third({TModalScript::press(QMessageBox::Ok)});
    m_form->ImportFile(plain);
    ASSERT_EQ(third.messages.size(), 1);
    EXPECT_EQ(s(third.messages.at(0)), "数据导入完成！本次导入2条记录。");
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(ListManager, CancelledImportKeepsWhatCameBefore)
{
    const QString file = writeText(QStringLiteral("dup.txt"), QStringLiteral("A\nB\nA\nC\n"));
    TModalScript import({TModalScript::press(QMessageBox::Cancel), TModalScript::press(QMessageBox::Ok)});
    m_form->ImportFile(file);
    ASSERT_TRUE(import.done());
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(s(import.messages.value(1)), "数据导入完成！本次导入2条记录。");
}

TEST_F(ListManager, XlsxThroughTheSetupDialogSearchAndDelete)
{
    TExportTable table;
    table.titles = {QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("部门")};
    for (int i = 1; i <= 200; ++i) {
        table.rows.append({QStringLiteral("E%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("员工%1").arg(i),
                           i % 2 ? QStringLiteral("销售部") : QStringLiteral("研发部")});
    }
    const QString file = m_dir.filePath(QStringLiteral("staff.xlsx"));
    QString error;
    ASSERT_TRUE(XlsxExport::writeFile(table, file, &error)) << s(error);

    QStringList columns;
    QString rows;
    TModalScript import({[&](QWidget* w) {
                             auto* setup = qobject_cast<TfrmXLSImportSetup*>(w);
                             ASSERT_NE(setup, nullptr);
                             EXPECT_EQ(setup->windowTitle(), QStringLiteral("导入抽奖数据"));
                             for (int i = 0; i < setup->columnList()->count(); ++i) {
                                 columns << setup->columnList()->item(i)->text();
                             }
                             rows = setup->rowCountLabel()->text();
                             // Number and name make the number; the department the remark.
                             setup->columnList()->item(1)->setCheckState(Qt::Checked);
                             setup->accept();
                         },
                         TModalScript::press(QMessageBox::Ok)});
    m_form->ImportFile(file);
    ASSERT_TRUE(import.done());
    EXPECT_EQ(
        columns,
        (QStringList{QStringLiteral("第1列(工号)"), QStringLiteral("第2列(姓名)"), QStringLiteral("第3列(部门)")}));
    EXPECT_EQ(s(rows), "总行数：200");
    EXPECT_EQ(s(import.messages.value(0)), "数据导入完成！本次导入200条记录。");
    ASSERT_EQ(m_form->candidateModel()->storedCount(), 200);
    EXPECT_EQ(s(m_form->candidateModel()->candidateAt(0).Number), "E001 员工1");
    EXPECT_EQ(s(m_form->candidateModel()->candidateAt(0).Memo), "销售部");

    // Search by number prefix (any case), then by remark.
    m_form->locateDialog()->edit()->setText(QStringLiteral("e150"));
    TModalScript find({[](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); }});
    m_form->FindRecord();
    EXPECT_EQ(m_form->currentRow(), 149);
    EXPECT_EQ(s(m_form->counter()->text()), "当前第150条/共200条记录");
    m_form->locateDialog()->edit()->setText(QStringLiteral("研发"));
    TModalScript find2({[](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); }});
    m_form->FindRecord();
    EXPECT_EQ(m_form->currentRow(), 1);
    m_form->locateDialog()->edit()->setText(QStringLiteral("无此人"));
    TModalScript find3({[](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); }, TModalScript::press(QMessageBox::Ok)});
    m_form->FindRecord();
    EXPECT_EQ(s(find3.messages.value(0)), "对不起，找不到符合条件记录!");

    // Delete the current (second) record after the question.
    TModalScript del({TModalScript::press(QMessageBox::Yes)});
    m_form->DeleteRecord();
    EXPECT_EQ(s(del.messages.value(0)), "确认删除记录\"E002 员工2\"？");
    EXPECT_EQ(m_form->candidateModel()->storedCount(), 199);
    EXPECT_EQ(s(m_form->candidateModel()->candidateAt(1).Number), "E003 员工3");

    // Zone rows 3 to 3 change exactly the third row.
    TModalScript zone({[](QWidget* w) {
        auto* dialog = qobject_cast<TfrmUpdateZoneNo*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->startRow()->setValue(3);
        dialog->endRow()->setValue(3);
        dialog->zone()->setValue(7);
        dialog->accept();
    }});
    m_form->SetZoneNumbers();
    TCandidateTableModel* m = m_form->candidateModel();
    EXPECT_FALSE(m->candidateAt(1).ZoneNo.has_value());
    EXPECT_EQ(m->candidateAt(2).ZoneNo.value_or(-1), 7);
    EXPECT_FALSE(m->candidateAt(3).ZoneNo.has_value());
}

TEST_F(ListManager, GenerateNumbersThroughTheDialog)
{
    TModalScript gen({[](QWidget* w) {
        auto* dialog = qobject_cast<TfrmGenerateNumber*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->startEdit()->setValue(1);
        dialog->endEdit()->setValue(20);
        dialog->digitsEdit()->setValue(3);
        dialog->prefixEdit()->setText(QStringLiteral("A"));
        dialog->excludedEdit()->setText(QStringLiteral("4"));
        EXPECT_EQ(s(dialog->preview()->text()), "A001 - A020");
        dialog->accept();
    }});
    m_form->GenerateNumbers();
    ASSERT_TRUE(gen.done());
    EXPECT_EQ(m_form->candidateModel()->storedCount(), 18);
    EXPECT_FALSE(numbers().contains(QStringLiteral("A014")));
}

QSize pictureSize(const QString& file)
{
    return QImageReader(file).size();
}

// Three picture files become three candidates named after the files; the
// last is current, and a big one brings the resize question. Resizing all
// fits them into 480 x 360; converting renames the files and the records.
TEST_F(ListManager, PictureFilesResizeAndConvert)
{
    const struct
    {
        const char* name;
        QSize size;
    } pictures[] = {{"张三.png", {200, 100}}, {"a.jpg.jpg", {500, 1000}}, {"wide.png", {1000, 500}}};
    QStringList files;
    for (const auto& p : pictures) {
        QImage image(p.size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString file = m_dir.filePath(QString::fromUtf8(p.name));
        ASSERT_TRUE(image.save(file));
        files << file;
    }
    TModalScript add({TModalScript::press(QMessageBox::No)});
    m_form->AddPictureFiles(files);
    ASSERT_TRUE(add.done());
    EXPECT_EQ(s(add.messages.value(0)), "当前加入的图片尺寸较大，建议缩小图片大小，是否立即对图片进行调整？");
    // The first occurrence of the extension text goes: "a.jpg.jpg" gives "a.jpg".
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("张三"), QStringLiteral("a.jpg"), QStringLiteral("wide")}));
    EXPECT_EQ(m_form->currentRow(), 2);
    EXPECT_EQ(s(m_form->previewStatus()->text()), "(图片宽度：1000  高度：500)");

    TModalScript resize({[](QWidget* w) {
                             auto* dialog = qobject_cast<TfrmPictureAdjustSize*>(w);
                             ASSERT_NE(dialog, nullptr);
                             EXPECT_TRUE(dialog->allPictures());
                             dialog->accept();
                         },
                         TModalScript::press(QMessageBox::Ok)});
    m_form->ResizePictures();
    ASSERT_TRUE(resize.done());
    EXPECT_EQ(s(resize.messages.value(0)), "图片调整成功！");
    EXPECT_EQ(pictureSize(files.at(2)), QSize(480, 240));
    EXPECT_EQ(pictureSize(files.at(1)), QSize(180, 360));

    TModalScript convert({[](QWidget* w) {
                              auto* dialog = qobject_cast<TfrmPictureFormatConver*>(w);
                              ASSERT_NE(dialog, nullptr);
                              dialog->setExtension(QStringLiteral(".png"));
                              dialog->accept();
                          },
                          TModalScript::press(QMessageBox::Ok)});
    m_form->ConvertPictures();
    ASSERT_TRUE(convert.done());
    EXPECT_EQ(s(convert.messages.value(0)), "图片格式转换成功！");
    const QString converted = m_dir.filePath(QStringLiteral("a.jpg.png"));
    EXPECT_EQ(m_form->candidateModel()->candidateAt(1).ImageFile, converted);
    EXPECT_TRUE(QFile::exists(converted));
    EXPECT_FALSE(QFile::exists(files.at(1)));
    EXPECT_EQ(m_form->candidateModel()->candidateAt(2).ImageFile, files.at(2));

    // Clearing keeps the file on disk.
    m_form->selectRow(0);
    TModalScript clear({TModalScript::press(QMessageBox::Yes)});
    m_form->ClearPicture();
    EXPECT_TRUE(m_form->candidateModel()->candidateAt(0).ImageFile.isEmpty());
    EXPECT_TRUE(QFile::exists(files.at(0)));
}

TEST_F(ListManager, MergeMemosAndDeleteLists)
{
    TCandidateStore store(*m_data->database());
    TCandidate a;
    a.Number = QStringLiteral("001");
    a.Memo = QStringLiteral("张三");
    a.Group_ID = 1;
    ASSERT_TRUE(store.addCandidate(&a));
    TCandidate b;
    b.Number = QStringLiteral("002");
    b.Group_ID = 1;
    ASSERT_TRUE(store.addCandidate(&b));
    m_form->candidateModel()->reload();
    TModalScript merge({TModalScript::press(QMessageBox::Yes)});
    m_form->MergeMemos();
    EXPECT_EQ(s(merge.messages.value(0)), "执行此操作会将 \"备注\" 内容合并到第一列中，是否继续？");
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("001 张三"), QStringLiteral("002")}));
    EXPECT_TRUE(m_form->candidateModel()->candidateAt(0).Memo.isEmpty());

    // The only list stays.
    TModalScript only({TModalScript::press(QMessageBox::Ok)});
    m_form->DeleteList();
    EXPECT_EQ(s(only.messages.value(0)), "至少要存在一个抽奖名单！");

    // An empty second list goes after the question.
    int second = 0;
    ASSERT_TRUE(store.addGroup(QStringLiteral("空名单"), &second));
    m_form->hide();
    m_form->show();
    m_form->selectList(1);
    ASSERT_EQ(m_form->currentGroupId(), second);
    TModalScript del({TModalScript::press(QMessageBox::Yes)});
    m_form->DeleteList();
    EXPECT_EQ(s(del.messages.value(0)), "确认删除名单\"空名单\"？");
    EXPECT_EQ(m_form->listGrid()->rowCount(), 1);
}

// A big list opens by count and pages: rows at its end are there without
// reading the rows before them, and search finds by index.
TEST_F(ListManager, LargeListPagesAndSearches)
{
    {
        TCandidateImporter importer(*m_data->database(), 1);
        for (int i = 0; i < 100000; ++i) {
            ASSERT_TRUE(importer.add(QStringLiteral("N%1").arg(i, 6, 10, QChar(u'0')), {}));
        }
        ASSERT_TRUE(importer.finish());
    }
    TCandidateTableModel model(*m_data->database());
    model.setGroup(1);
    EXPECT_EQ(model.rowCount(), 100000);
    EXPECT_EQ(s(model.index(99999, 0).data().toString()), "N099999");
    EXPECT_EQ(s(model.index(50000, 0).data().toString()), "N050000");
    EXPECT_EQ(s(model.index(50256, 0).data().toString()), "N050256");
    EXPECT_EQ(model.locate(QStringLiteral("n07")), 70000);
    model.sort(TCandidateTableModel::colNumber, Qt::DescendingOrder);
    EXPECT_EQ(s(model.index(0, 0).data().toString()), "N099999");
    EXPECT_EQ(model.locate(QStringLiteral("N099990")), 9);
}

// The row numbers widen with the list: a short list keeps its narrow
// column, a hundred thousand names show "100000" whole, and emptying the list
// narrows it again.
TEST_F(ListManager, RowNumbersWidenWithTheList)
{
    auto* grid = m_form->findChild<QTableView*>(QStringLiteral("grdCandidates"));
    ASSERT_NE(grid, nullptr);
    QHeaderView* header = grid->verticalHeader();
    m_form->candidateModel()->setGroup(1);
    const int narrow = header->width();
    EXPECT_EQ(narrow, 40);
    {
        TCandidateImporter importer(*m_data->database(), 1);
        for (int i = 0; i < 100000; ++i) {
            ASSERT_TRUE(importer.add(QStringLiteral("W%1").arg(i), {}));
        }
        ASSERT_TRUE(importer.finish());
    }
    m_form->candidateModel()->reload();
    ASSERT_EQ(m_form->candidateModel()->rowCount(), 100000);
    EXPECT_GT(header->width(), header->fontMetrics().horizontalAdvance(QStringLiteral("100000")));
    EXPECT_GT(header->width(), narrow);
    ASSERT_TRUE(TCandidateStore(*m_data->database()).clearGroup(1));
    m_form->candidateModel()->reload();
    EXPECT_EQ(header->width(), narrow);
}

// Every column sorts both ways with ID breaking ties and nulls first, the
// same whether pages are read in turn, from the far end or by jumping, and a
// found candidate's row is its place in that order.
TEST_F(ListManager, EveryColumnSortsThroughPagesWithStableTies)
{
    // Three pages of candidates with repeated remarks, zones and files and
    // some of each missing.
    int list = 0;
    ASSERT_TRUE(TCandidateStore(*m_data->database()).addGroup(QStringLiteral("排序"), &list));
    QList<TCandidate> rows;
    for (int i = 0; i < 700; ++i) {
        TCandidate c;
        c.Group_ID = list;
        c.Number = QStringLiteral("%1号").arg((i * 37) % 700, 3, 10, QChar(u'0'));
        if (i % 4 != 0) {
            c.Memo = QString(QChar(0x4E00 + (i * 7) % 5)) + QStringLiteral("部");
        }
        if (i % 3 != 0) {
            c.ImageFile = QStringLiteral("/p/%1.jpg").arg(i % 9);
        }
        if (i % 5 != 0) {
            c.ZoneNo = (i * 3) % 11;
        }
        rows.append(c);
    }
    int added = 0;
    ASSERT_TRUE(TCandidateStore(*m_data->database()).addCandidates(rows, &added));
    ASSERT_EQ(added, 700);
    TCandidateTableModel model(*m_data->database());
    model.setGroup(list);
    const QList<TCandidate> stored = [&] {
        QList<TCandidate> all;
        model.forEachCandidate([&](const TCandidate& c, int) {
            all.append(c);
            return true;
        });
        return all;
    }();
    ASSERT_EQ(stored.size(), 700);

    using C = TCandidateTableModel;
    const auto key = [](const TCandidate& c, int column) -> QVariant {
        switch (column) {
        case C::colNumber:
            return c.Number.toLower();
        case C::colMemo:
            return c.Memo.isNull() ? QVariant() : QVariant(c.Memo);
        case C::colPicture:
        case C::colImageFile:
            return c.ImageFile.isNull() ? QVariant() : QVariant(c.ImageFile);
        default:
            return c.ZoneNo ? QVariant(*c.ZoneNo) : QVariant();
        }
    };
    for (int column = 0; column < C::colCount; ++column) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            SCOPED_TRACE("column " + std::to_string(column) + (order == Qt::AscendingOrder ? " up" : " down"));
            QList<TCandidate> expected = stored;
            std::sort(expected.begin(), expected.end(), [&](const TCandidate& a, const TCandidate& b) {
                const QVariant ka = key(a, column);
                const QVariant kb = key(b, column);
                // Nulls first, then values, then ID; all turned round for descending.
                const int byKey = ka.isNull() != kb.isNull()                 ? (ka.isNull() ? -1 : 1)
                    : QVariant::compare(ka, kb) == QPartialOrdering::Less    ? -1
                    : QVariant::compare(ka, kb) == QPartialOrdering::Greater ? 1
                                                                             : 0;
                const int cmp = byKey != 0 ? byKey : (a.ID < b.ID ? -1 : 1);
                return order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
            });
            // In turn from the top, then from a fresh start at the bottom and
            // back up, then jumping.
            model.sort(column, order);
            for (int r = 0; r < 700; ++r) {
                ASSERT_EQ(model.candidateAt(r).ID, expected.at(r).ID) << "in turn, row " << r;
            }
            for (const int r : {699, 450, 300, 0, 620, 256, 255, 511}) {
                model.sort(column, order);
                EXPECT_EQ(model.candidateAt(r).ID, expected.at(r).ID) << "jump to row " << r;
            }
            for (const int r : {0, 1, 257, 349, 350, 698, 699}) {
                EXPECT_EQ(model.rowOfId(expected.at(r).ID), r);
            }
        }
    }
    // Back to the order of entry.
    model.sort(-1, Qt::AscendingOrder);
    EXPECT_EQ(model.candidateAt(699).ID, stored.last().ID);
    EXPECT_EQ(model.rowOfId(stored.at(5).ID), 5);
}

// A read that takes long shows a progress window in Chinese whose 取消
// reaches the work; the window's event loop keeps running meanwhile.
TEST(BackgroundRead, SlowReadShowsProgressAndCancelReachesTheWork)
{
    QWidget owner;
    owner.show();
    std::atomic<bool> running{true};
    std::atomic<bool> sawStop{false};
    int ticksWhileRunning = 0;
    QString label;
    QString cancelText;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &owner, [&]() {
        if (running) {
            ++ticksWhileRunning;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (progress && progress->isVisible() && progress->objectName() == u"backgroundReadProgress"
                && label.isEmpty()) {
                label = progress->labelText();
                const auto buttons = progress->findChildren<QPushButton*>();
                cancelText = buttons.isEmpty() ? QString() : buttons.first()->text();
                if (!buttons.isEmpty()) {
                    buttons.first()->click();
                }
            }
        }
    });
    poll.start(20);
    const bool finished =
        BackgroundRead::run(&owner, QStringLiteral("正在读取“名单.xlsx”……"), [&](const std::atomic<bool>& stop) {
            // Bounded: gives up by itself after 30 s.
            for (int i = 0; i < 3000 && !stop; ++i) {
                QThread::msleep(10);
            }
            sawStop = stop.load();
            running = false;
        });
    EXPECT_FALSE(finished);
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(s(label), "正在读取“名单.xlsx”……");
    EXPECT_EQ(s(cancelText), "取消");
    // The window was served all along, not only once the work was done.
    EXPECT_GT(ticksWhileRunning, 10);
}

// A popup left open (the file dialog's completion list) closes when the
// progress window shows; the window showing used to wait forever for it.
TEST(BackgroundRead, APopupLeftOpenClosesWhenTheProgressWindowShows)
{
    QWidget owner;
    owner.show();
    QWidget popup(nullptr, Qt::Popup);
    popup.resize(120, 30);
    popup.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), &popup);
    std::atomic<bool> shown{false};
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &owner, [&]() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == u"backgroundReadProgress") {
                shown = true;
            }
        }
    });
    poll.start(20);
    const bool finished =
        BackgroundRead::run(&owner, QStringLiteral("正在读取“名单.xlsx”……"), [&](const std::atomic<bool>& stop) {
            // Bounded: gives up by itself after 10 s.
            for (int i = 0; i < 1000 && !shown && !stop; ++i) {
                QThread::msleep(10);
            }
        });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(BackgroundRead, QuickReadFinishesWithItsResult)
{
    QWidget owner;
    int result = 0;
    EXPECT_TRUE(BackgroundRead::run(&owner, QStringLiteral("读取"), [&](const std::atomic<bool>&) { result = 42; }));
    EXPECT_EQ(result, 42);
}

// The rows go in on a worker thread with its own connection; each duplicate
// question comes back to the calling thread, whose event loop keeps running,
// and the calling thread's connection sees every row once it returns.
TEST(BackgroundImport, RowsGoInOffThisThreadAndQuestionsComeBackToIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("lottery.db"));
    TLotteryDatabase db(QStringLiteral("bgimport-main"));
    QString error;
    ASSERT_TRUE(db.open(file, &error)) << s(error);

    QThread* const here = QThread::currentThread();
    QThread* rowsThread = nullptr;
    QList<QThread*> askThreads;
    QStringList asked;
    qsizetype lastPoll = -1;
    const BackgroundImport::TOutcome outcome = BackgroundImport::run(
        file, TLotteryDatabase::kDefaultGroupId, TCandidateImporter::TDuplicates::dpAsk,
        [&](const QString& number) {
            askThreads << QThread::currentThread();
            asked << number;
            return TCandidateImporter::TAnswer::anKeep;
        },
        [&](TCandidateImporter& importer, const ImportRun::TProgress& progress) {
            rowsThread = QThread::currentThread();
            const QStringList rows{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")};
            for (qsizetype i = 0; i < rows.size(); ++i) {
                ASSERT_TRUE(importer.add(rows.at(i), QStringLiteral("备注")));
                ASSERT_TRUE(progress(i + 1, rows.size()));
            }
        },
        [&](qsizetype done) {
            lastPoll = done;
            return true;
        });
    EXPECT_EQ(outcome.error.code, TDbError::None) << s(outcome.error.message);
    EXPECT_EQ(s(outcome.summary), "数据导入完成！本次导入4条记录(其中重复记录1条)。");
    ASSERT_NE(rowsThread, nullptr);
    EXPECT_NE(rowsThread, here);
    EXPECT_EQ(askThreads, QList<QThread*>{here});
    EXPECT_EQ(asked, QStringList{QStringLiteral("A")});
    EXPECT_EQ(lastPoll, 4);

    QList<TCandidate> stored;
    TDbError dbError;
    ASSERT_TRUE(TCandidateStore(db).candidates(TLotteryDatabase::kDefaultGroupId, &stored, &dbError))
        << s(dbError.message);
    QStringList numbers;
    for (const TCandidate& c : stored) {
        numbers << c.Number;
    }
    EXPECT_EQ(numbers,
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A(重复1)"), QStringLiteral("C")}));
}

// A poll that answers false (the Cancel button) stops the worker at its next
// row; what came before stays and the summary counts exactly that. A file
// that cannot be opened is reported, not taken for an empty import.
TEST(BackgroundImport, CancelKeepsWhatCameBeforeAndAnUnopenableFileIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("lottery.db"));
    TLotteryDatabase db(QStringLiteral("bgimport-cancel"));
    QString error;
    ASSERT_TRUE(db.open(file, &error)) << s(error);

    std::atomic<int> added{0};
    bool stoppedByProgress = false;
    const BackgroundImport::TOutcome outcome = BackgroundImport::run(
        file, TLotteryDatabase::kDefaultGroupId, TCandidateImporter::TDuplicates::dpAsk, {},
        [&](TCandidateImporter& importer, const ImportRun::TProgress& progress) {
            // Bounded: after 30 s without a cancel it gives up by itself.
            for (int i = 0; i < 3000; ++i) {
                ASSERT_TRUE(importer.add(QStringLiteral("N%1").arg(i), {}));
                ++added;
                if (!progress(i + 1, 3000)) {
                    stoppedByProgress = true;
                    return;
                }
                if (i >= 9) {
                    QThread::msleep(10);
                }
            }
        },
        [&](qsizetype) { return added < 10; });
    EXPECT_TRUE(stoppedByProgress);
    EXPECT_EQ(outcome.error.code, TDbError::None);
    EXPECT_EQ(outcome.summary, TCandidateImporter::summaryText(added, 0, 0));
    TDbStatistics stats;
    ASSERT_TRUE(db.statistics(&stats, &error)) << s(error);
    EXPECT_EQ(stats.users, added.load());
    EXPECT_GE(added.load(), 10);
    EXPECT_LT(added.load(), 3000);

    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    bool rowsRan = false;
    const BackgroundImport::TOutcome unopenable = BackgroundImport::run(
        folder, TLotteryDatabase::kDefaultGroupId, TCandidateImporter::TDuplicates::dpKeep, {},
        [&](TCandidateImporter&, const ImportRun::TProgress&) { rowsRan = true; }, [](qsizetype) { return true; });
    EXPECT_FALSE(rowsRan);
    EXPECT_NE(unopenable.error.code, TDbError::None);
    EXPECT_FALSE(unopenable.error.message.isEmpty());
    EXPECT_TRUE(unopenable.summary.isEmpty());
}

// The list manager's 取消 during the insert stops it part-way: the rows
// before the cancel stay and the summary names their count.
TEST_F(ListManager, CancelButtonStopsABigImportPartWay)
{
    constexpr int kRows = 200000;
    QString text;
    text.reserve(kRows * 9);
    for (int i = 0; i < kRows; ++i) {
        text += QStringLiteral("P%1\r\n").arg(i, 6, 10, QLatin1Char('0'));
    }
    const QString file = writeText(QStringLiteral("big.txt"), text);
    auto* cancel = m_form->findChild<QPushButton*>(QStringLiteral("btnCancelWork"));
    ASSERT_NE(cancel, nullptr);
    bool clicked = false;
    QStringList messages;
    // On a slow machine the reading window may show first: only the message
    // boxes are answered.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&]() {
        if (!clicked && cancel->isVisible()) {
            clicked = true;
            cancel->click();
        }
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    clicker.start(5);
    m_form->ImportFile(file);
    clicker.stop();
    ASSERT_TRUE(clicked);
    ASSERT_EQ(messages.size(), 1);
    const int stored = m_form->candidateModel()->storedCount();
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, kRows);
    EXPECT_EQ(s(messages.value(0)), s(TCandidateImporter::summaryText(stored, 0, 0)));
    EXPECT_EQ(s(m_form->candidateModel()->candidateAt(stored - 1).Number),
              s(QStringLiteral("P%1").arg(stored - 1, 6, 10, QLatin1Char('0'))));
    EXPECT_FALSE(cancel->isVisible());
}

// The frame watch a scripted import run reads: it notes how long the event
// loop stood still, and only when asked to through CORVALA_FRAME_LOG.
TEST(FrameWatch, LogsTheLongestFreezeOnlyWhenAsked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("frames.log"));
    const QByteArray saved = qgetenv("CORVALA_FRAME_LOG");
    qunsetenv("CORVALA_FRAME_LOG");
    {
        TFrameWatch quiet(QStringLiteral("quiet"));
        QThread::msleep(150);
        QTest::qWait(30);
        EXPECT_EQ(quiet.maxGapMs(), 0);
    }
    EXPECT_FALSE(QFile::exists(log));

    qputenv("CORVALA_FRAME_LOG", QFile::encodeName(log));
    qint64 gap = 0;
    {
        TFrameWatch watch(QStringLiteral("import"));
        QTest::qWait(50);
        QThread::msleep(250); // the loop stands still
        QTest::qWait(50);
        gap = watch.maxGapMs();
    }
    if (saved.isNull()) {
        qunsetenv("CORVALA_FRAME_LOG");
    } else {
        qputenv("CORVALA_FRAME_LOG", saved);
    }
    EXPECT_GE(gap, 250);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(line.startsWith(QStringLiteral("import max_gap_ms=%1 over_100ms=").arg(gap))) << s(line);
}

// A text file far bigger than any list is refused with the reason, not read
// into memory (the sparse fixture takes no disk space).
TEST_F(ListManager, HugeTextFileIsRefusedWithTheReason)
{
    const QString path = m_dir.filePath(QStringLiteral("huge.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(TextImport::kMaxFileSize + 1));
    }
    TModalScript import({TModalScript::press(QMessageBox::Ok)});
    m_form->ImportFile(path);
    ASSERT_TRUE(import.done());
    EXPECT_TRUE(import.messages.value(0).contains(QStringLiteral("过大"))) << s(import.messages.value(0));
    EXPECT_TRUE(import.messages.value(0).contains(QStringLiteral("huge.txt"))) << s(import.messages.value(0));
    EXPECT_TRUE(numbers().isEmpty());
}

// OK of the name dialog waits for a name: empty and blank names are never
// offered, and a name is stored without its blanks.
TEST_F(ListManager, ListNamesCannotBeEmptyOrBlank)
{
    bool okWhileEmpty = true;
    bool okWhileBlank = true;
    bool okWithName = false;
    TModalScript newList({[&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("edText"));
        QPushButton* ok = w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        okWhileEmpty = ok->isEnabled();
        edit->setText(QStringLiteral("   "));
        okWhileBlank = ok->isEnabled();
        edit->setText(QStringLiteral("  三组 "));
        okWithName = ok->isEnabled();
        ok->click();
    }});
    m_form->NewList();
    ASSERT_TRUE(newList.done());
    EXPECT_FALSE(okWhileEmpty);
    EXPECT_FALSE(okWhileBlank);
    EXPECT_TRUE(okWithName);
    ASSERT_EQ(m_form->listGrid()->rowCount(), 2);
    EXPECT_EQ(s(m_form->listGrid()->item(m_form->listGrid()->currentRow(), 0)->text()), "三组");

    // Renaming offers the old name; blanking it disables OK again.
    bool okAfterClearing = true;
    TModalScript rename({[&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("edText"));
        EXPECT_EQ(s(edit->text()), "三组");
        edit->setText(QStringLiteral(" "));
        okAfterClearing = w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
        qobject_cast<QDialog*>(w)->reject();
    }});
    m_form->RenameList();
    ASSERT_TRUE(rename.done());
    EXPECT_FALSE(okAfterClearing);
    EXPECT_EQ(s(m_form->listGrid()->item(m_form->listGrid()->currentRow(), 0)->text()), "三组");

    // Blanked in place, the old name comes back with the reason.
    TModalScript inPlace({TModalScript::press(QMessageBox::Ok)});
    m_form->listGrid()->item(m_form->listGrid()->currentRow(), 0)->setText(QStringLiteral("  "));
    EXPECT_EQ(s(inPlace.messages.value(0)), "名单名称不能为空！");
    EXPECT_EQ(s(m_form->listGrid()->item(m_form->listGrid()->currentRow(), 0)->text()), "三组");
}

// A new row with a remark or a photo but no number is not dropped without a
// word: closing asks, Yes keeps the window open on the row, No drops it.
TEST_F(ListManager, ClosingWithANamelessNewRowAsks)
{
    TCandidateTableModel* model = m_form->candidateModel();
    model->appendPendingRow();
    QString error;
    ASSERT_TRUE(
        model->setField(model->storedCount(), TCandidateTableModel::colMemo, QStringLiteral("王五的备注"), &error));
    ASSERT_TRUE(model->hasPendingRow());

    TModalScript keep({TModalScript::press(QMessageBox::Yes)});
    EXPECT_FALSE(m_form->close());
    ASSERT_TRUE(keep.done());
    EXPECT_TRUE(keep.messages.value(0).startsWith(QStringLiteral("抽奖号码或姓名不能为空！")))
        << s(keep.messages.value(0));
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_TRUE(model->hasPendingRow());
    EXPECT_EQ(m_form->currentRow(), model->storedCount());

    // Esc asks the same; No gives the row up and the window closes.
    TModalScript drop({TModalScript::press(QMessageBox::No)});
    static_cast<QDialog*>(m_form.get())->reject();
    ASSERT_TRUE(drop.done());
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_FALSE(model->hasPendingRow());

    // An untouched new row goes without a question.
    m_form->show();
    model->appendPendingRow();
    TModalScript none(std::deque<TModalScript::TStep>{});
    EXPECT_TRUE(m_form->close());
    EXPECT_TRUE(none.messages.isEmpty());
}

// After the conversion the same candidate stays current and its new picture
// is in the preview.
TEST_F(ListManager, PictureConversionKeepsTheCurrentRow)
{
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        QImage image(40 + i, 30, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        files << m_dir.filePath(QStringLiteral("p%1.png").arg(i));
        ASSERT_TRUE(image.save(files.last()));
    }
    m_form->AddPictureFiles(files);
    m_form->selectRow(1);
    TModalScript convert({[](QWidget* w) {
                              qobject_cast<TfrmPictureFormatConver*>(w)->setExtension(QStringLiteral(".gif"));
                              qobject_cast<QDialog*>(w)->accept();
                          },
                          TModalScript::press(QMessageBox::Ok)});
    m_form->ConvertPictures();
    ASSERT_TRUE(convert.done());
    // GIF is written now, so the batch ends in success.
    EXPECT_EQ(s(convert.messages.value(0)), "图片格式转换成功！");
    EXPECT_EQ(m_form->currentRow(), 1);
    EXPECT_EQ(s(m_form->previewStatus()->text()), "(图片宽度：41  高度：30)");
    EXPECT_EQ(m_form->candidateModel()->candidateAt(1).ImageFile, m_dir.filePath(QStringLiteral("p1.gif")));
    EXPECT_EQ(QImageReader(m_dir.filePath(QStringLiteral("p1.gif"))).format(), QByteArray("gif"));
}

// A plain import summary is news: the information icon; names the stage
// cannot draw keep the warning.
TEST_F(ListManager, ImportSummaryOfASuccessCarriesTheInformationIcon)
{
    TModalScript plain({TModalScript::press(QMessageBox::Ok)});
    m_form->ImportFile(writeText(QStringLiteral("ok.txt"), QStringLiteral("张三\r\n李四\r\n")));
    ASSERT_EQ(plain.icons.size(), 1);
    EXPECT_EQ(plain.icons.at(0), QMessageBox::Information);
    TModalScript rare({TModalScript::press(QMessageBox::Ok)});
    m_form->ImportFile(
        writeText(QStringLiteral("rare2.txt"), QStringLiteral("赵") + QChar(0x0378) + QStringLiteral("\r\n")));
    ASSERT_EQ(rare.icons.size(), 1);
    EXPECT_EQ(rare.icons.at(0), QMessageBox::Warning);
}

// The manager opens on the list used last, also in the next run.
TEST_F(ListManager, OpensOnTheListUsedLast)
{
    int second = 0;
    ASSERT_TRUE(TCandidateStore(*m_data->database()).addGroup(QStringLiteral("二组"), &second));
    m_form->hide();
    m_form->show();
    m_form->selectList(1);
    ASSERT_EQ(m_form->currentGroupId(), second);
    m_form->hide();
    m_form->show();
    EXPECT_EQ(m_form->currentGroupId(), second);
    EXPECT_EQ(m_data->settings().LastGroupID, second);

    // Next run: settings saved and read again, a new window.
    ASSERT_TRUE(m_data->SaveSettings());
    m_form.reset();
    m_data.reset();
    m_data = std::make_unique<TfrmPublic>(m_dir.path());
    TDrawStartup::Start(*m_data);
    m_form = std::make_unique<TfrmListDataEdit>(*m_data);
    m_form->show();
    EXPECT_EQ(m_form->currentGroupId(), second);

    // A list that is gone falls back to the first.
    m_data->settings().LastGroupID = 999;
    m_form = std::make_unique<TfrmListDataEdit>(*m_data);
    m_form->show();
    EXPECT_EQ(m_form->currentGroupId(), 1);
}

// Zones from a department column: the setup dialog shows the numbering
// before the import, and each candidate gets the zone of its department.
TEST_F(ListManager, ZonesFromAColumnWithTheMappingShownFirst)
{
    TExportTable table;
    table.titles = {QStringLiteral("姓名"), QStringLiteral("部门")};
    const char* const departments[] = {"销售部", "研发部", "销售部", "", "财务部"};
    for (int i = 0; i < 5; ++i) {
        table.rows.append({QStringLiteral("员工%1").arg(i + 1), QString::fromUtf8(departments[i])});
    }
    const QString file = m_dir.filePath(QStringLiteral("zones.xlsx"));
    QString error;
    ASSERT_TRUE(XlsxExport::writeFile(table, file, &error)) << s(error);

    QStringList shownBefore;
    QStringList shown;
    TModalScript import({[&](QWidget* w) {
                             auto* setup = qobject_cast<TfrmXLSImportSetup*>(w);
                             ASSERT_NE(setup, nullptr);
                             EXPECT_TRUE(setup->zoneBox()->isVisible());
                             EXPECT_FALSE(setup->zoneBox()->isChecked());
                             for (int i = 0; i < setup->zoneMap()->count(); ++i) {
                                 shownBefore << setup->zoneMap()->item(i)->text();
                             }
                             setup->zoneBox()->setChecked(true);
                             setup->zoneColumnBox()->setCurrentIndex(1);
                             for (int i = 0; i < setup->zoneMap()->count(); ++i) {
                                 shown << setup->zoneMap()->item(i)->text();
                             }
                             setup->accept();
                         },
                         TModalScript::press(QMessageBox::Ok)});
    m_form->ImportFile(file);
    ASSERT_TRUE(import.done());
    EXPECT_EQ(shownBefore, QStringList{QStringLiteral("不导入区号")});
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("销售部 → 区号 1（2 人）"), QStringLiteral("研发部 → 区号 2（1 人）"),
                           QStringLiteral("财务部 → 区号 3（1 人）")}));
    TCandidateTableModel* m = m_form->candidateModel();
    ASSERT_EQ(m->storedCount(), 5);
    const std::optional<int> expected[] = {1, 2, 1, std::nullopt, 3};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(m->candidateAt(r).ZoneNo, expected[r]) << r;
    }
    // The prize rules' import uses the same dialog without zones.
    TfrmXLSImportSetup other;
    EXPECT_FALSE(other.zoneBox()->isVisibleTo(&other));
}

} // namespace
