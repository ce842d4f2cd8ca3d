// SPDX-License-Identifier: GPL-3.0-or-later
#include "InspectorFixture.h"

#include "DialogScript.h"
#include "designer/inspector/TDFPropertyInspector.h"
#include "designer/inspector/TPropertyDelegate.h"
#include "designer/inspector/TfrmObjectInspector.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// These are the kinds of inner widget the delegate's editor can hold: a spin box, a fixed combo
// box, an editable combo box or a line edit.
enum class TEditor { Spin, List, EditableList, Line };

struct TEditorCase
{
    const char* element;
    QByteArray path;
    TEditor editor;
    // ellipsis says whether a btEllipsis tool button must be present. shownAfter is the cell text
    // after the commit, which can differ from what was entered.
    bool ellipsis;
    const char* entered; // put into the editor, committed
    const char* shownAfter;
};

// The editor is a container, so the inner widget is found by type. In List mode a text that is
// missing gives index -1 and leaves no current item.
void enter(QWidget* editor, TEditor kind, const QString& text)
{
    switch (kind) {
    case TEditor::Spin:
        editor->findChild<QSpinBox*>()->setValue(text.toInt());
        break;
    case TEditor::List: {
        auto* box = editor->findChild<QComboBox*>();
        box->setCurrentIndex(box->findText(text));
        break;
    }
    case TEditor::EditableList:
        editor->findChild<QComboBox*>()->setEditText(text);
        break;
    case TEditor::Line:
        editor->findChild<QLineEdit*>()->setText(text);
        break;
    }
}

} // namespace

class EditorTest
    : public InspectorTest
    , public ::testing::WithParamInterface<TEditorCase>
{
};

// Each property type gets its own in-place editor, which starts on the
// current value and writes what is entered.
TEST_P(EditorTest, EditorFitsTheTypeAndWritesTheValue)
{
    const TEditorCase& c = GetParam();
    // The case names its element by object name, and the element is looked up among the panel's
    // children.
    QObject* element = panel.findChild<QObject*>(QString::fromLatin1(c.element));
    model.SetObjects({element});
    const QModelIndex at = row(c.path);
    ASSERT_TRUE(at.isValid()) << c.path.constData();

    TPropertyDelegate delegate;
    QWidget host;
    // unique_ptr deletes the editor before host goes out of scope, and the deleted editor removes
    // itself from host's children.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&host, QStyleOptionViewItem(), at));
    ASSERT_TRUE(editor);
    // setEditorData loads the current value. Each editor kind must then show the same text as the
    // grid cell.
    delegate.setEditorData(editor.get(), at);
    switch (c.editor) {
    case TEditor::Spin: {
        auto* spin = editor->findChild<QSpinBox*>();
        ASSERT_TRUE(spin);
        EXPECT_EQ(QString::number(spin->value()), at.data().toString());
        break;
    }
    case TEditor::List:
    case TEditor::EditableList: {
        auto* box = editor->findChild<QComboBox*>();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->isEditable(), c.editor == TEditor::EditableList);
        EXPECT_EQ(box->currentText(), at.data().toString());
        break;
    }
    case TEditor::Line:
        ASSERT_TRUE(editor->findChild<QLineEdit*>());
        break;
    }
    EXPECT_EQ(editor->findChild<QToolButton*>(QStringLiteral("btEllipsis")) != nullptr, c.ellipsis);

    enter(editor.get(), c.editor, QString::fromUtf8(c.entered));
    // The spy must stay at zero rejections, and the row is read again to see the committed text.
    QSignalSpy rejected(&delegate, &TPropertyDelegate::ValueRejected);
    delegate.setModelData(editor.get(), &model, at);
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_EQ(row(c.path).data().toString(), QString::fromUtf8(c.shownAfter));
}

// Dotted paths address nested rows. For Font.Color, $00010203 keeps blue in the high byte, so it
// shows as #030201. The dialog-only rows accept an empty entry and keep showing their hint text.
INSTANTIATE_TEST_SUITE_P(
    Types, EditorTest,
    ::testing::Values(TEditorCase{"Label1", "Width", TEditor::Spin, false, "240", "240"},
                      TEditorCase{"Label1", "Border", TEditor::Spin, false, "9", "9"},
                      TEditorCase{"Label1", "Locked", TEditor::List, false, "是", "是"},
                      TEditorCase{"Label1", "Layout", TEditor::List, false, "上对齐", "上对齐"},
                      TEditorCase{"Label1", "Font.Size", TEditor::Spin, false, "36", "36"},
                      TEditorCase{"Label1", "Font.Style.fsItalic", TEditor::List, false, "是", "是"},
                      TEditorCase{"Label1", "FillColor", TEditor::EditableList, true, "黄色", "黄色"},
                      TEditorCase{"Label1", "Font.Color", TEditor::EditableList, true, "$00010203", "#030201"},
                      TEditorCase{"Label1", "FillColor", TEditor::EditableList, true, "#FFDC00", "#FFDC00"},
                      TEditorCase{"Label1", "Font.Name", TEditor::EditableList, false, "黑体", "黑体"},
                      TEditorCase{"Label1", "Caption", TEditor::Line, true, "你好", "你好"},
                      TEditorCase{"Image1", "PictureName", TEditor::Line, true, "/tmp/a.png", "/tmp/a.png"},
                      TEditorCase{"Label1", "Font", TEditor::Line, true, "", "(双击设置字体)"},
                      TEditorCase{"Label1", "Effect", TEditor::Line, true, "", "(双击设置字体特效)"},
                      TEditorCase{"Lights1", "ColorItems", TEditor::Line, true, "", "(双击设置灯光颜色)"}));

// Rows must stay within 0 to 255, while TransInterval allows the whole int range.
TEST_F(InspectorTest, SpinBoxesKeepToTheTypeRange)
{
    model.SetObjects({lights});
    TPropertyDelegate delegate;
    QWidget host;
    struct
    {
        QByteArray path;
        int low;
        int high;
    } cases[] = {{"Rows", 0, 255}, {"TransInterval", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> editor(delegate.createEditor(&host, QStyleOptionViewItem(), row(c.path)));
        auto* spin = editor->findChild<QSpinBox*>();
        ASSERT_TRUE(spin) << c.path.constData();
        EXPECT_EQ(spin->minimum(), c.low);
        EXPECT_EQ(spin->maximum(), c.high);
    }
}

// Text that is not a colour must be reported rather than ignored. The message box has to quote the
// text, and the fill colour must stay white.
TEST_F(InspectorTest, ARefusedValueIsSaidNotSwallowed)
{
    TfrmObjectInspector window;
    window.SetObjects({label});
    TDFPropertyInspector* grid = window.inspector();
    const QModelIndex at = grid->propertyModel()->indexOf("FillColor");
    TPropertyDelegate* delegate = grid->propertyDelegate();
    std::unique_ptr<QWidget> editor(delegate->createEditor(grid->viewport(), QStyleOptionViewItem(), at));
    editor->findChild<QComboBox*>()->setEditText(QStringLiteral("不是颜色"));

    QString said;
    whenModalShows([&said](QWidget* box) {
        said = static_cast<QMessageBox*>(box)->text();
        static_cast<QMessageBox*>(box)->accept();
    });
    delegate->setModelData(editor.get(), grid->propertyModel(), at);
    // The message may appear after setModelData returns, so the check polls for up to 3000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty(), 3000);
    EXPECT_TRUE(said.contains(u"不是颜色"_s)) << said.toStdString();
    EXPECT_EQ(label->fillColor(), TAGraphicControl::kWhite);
}

TEST_F(InspectorTest, WindowKeepsTheAgreedInterface)
{
    TfrmObjectInspector window;
    EXPECT_EQ(window.windowTitle(), "编辑元件属性");
    EXPECT_TRUE(window.windowFlags() & Qt::Tool);
    EXPECT_GE(window.minimumWidth(), 200);
    EXPECT_EQ(window.inspector()->Splitter(), 130);

    QSignalSpy before(&window, &TfrmObjectInspector::BeforePropertyEdit);
    QSignalSpy edited(&window, &TfrmObjectInspector::PropertyEdited);
    // With two elements selected, one edit emits BeforePropertyEdit once but PropertyEdited once
    // per element. The first PropertyEdited names label and the property path.
    window.SetObjects({label, marquee});
    TPropertyModel* grid = window.inspector()->propertyModel();
    QString error;
    ASSERT_TRUE(grid->setValueText(grid->indexOf("Alignment"), QStringLiteral("水平居中"), &error));
    EXPECT_EQ(before.count(), 1);
    ASSERT_EQ(edited.count(), 2);
    EXPECT_EQ(edited.at(0).at(0).value<QObject*>(), label);
    EXPECT_EQ(edited.at(0).at(1).toByteArray(), "Alignment");
    EXPECT_EQ(marquee->alignment(), taCenter);

    // RefreshValues picks up the changed geometry, so the Height row shows 80. An empty selection
    // clears the model to zero rows.
    label->setGeometry(5, 6, 70, 80);
    window.RefreshValues();
    window.SetObjects({label});
    EXPECT_EQ(grid->indexOf("Height").data().toString(), "80");
    window.SetObjects({});
    EXPECT_EQ(grid->rowCount(), 0);
}

// In these cases a system element shows the system tag and its name. A text element shows its
// caption, or its object name in parentheses when the caption is empty. An image shows its file
// name, and a plain QObject shows only its object name.
TEST_F(InspectorTest, ElementListNamesSystemAndCustomElements)
{
    QObject plain;
    plain.setObjectName(QStringLiteral("Timer1"));
    image->setCName(QStringLiteral("图片"));
    image->setPictureName(QStringLiteral("/media/pics/stage.png"));
    auto* title = new TALabel(&panel);
    title->setObjectName(QStringLiteral("LabelTitle"));
    title->setCName(QStringLiteral("主标题"));

    struct
    {
        QObject* component;
        bool system;
        const char* entry;
    } cases[] = {
        {label, false, "[自定文字](Label1)"},
        {title, true, "[系统]主标题"},
        {image, false, "[自定图片]stage.png"},
        {&plain, false, "Timer1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TfrmObjectInspector::ComponentEntry(c.component, c.system), QString::fromUtf8(c.entry));
    }
    label->setCaption(QStringLiteral("Hello"));
    EXPECT_EQ(TfrmObjectInspector::ComponentEntry(label, false), "[自定文字]Hello");

    // Choosing an entry inspects that element alone and tells the designer.
    TfrmObjectInspector window;
    // The list keeps the order of the first argument. The second argument marks which elements are
    // system ones.
    window.SetComponents({title, label, image}, {title});
    QComboBox* list = window.elementList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), "[系统]主标题");
    // A single selection selects its entry, while a multiple selection leaves no entry current.
    window.SetObjects({label});
    EXPECT_EQ(list->currentIndex(), 1);
    window.SetObjects({label, image});
    EXPECT_EQ(list->currentIndex(), -1);
    QSignalSpy chosen(&window, &TfrmObjectInspector::ElementChosen);
    // Emitting activated directly stands in for the user's choice. It must emit ElementChosen with
    // image and inspect image alone.
    list->activated(2);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QObject*>(), image);
    EXPECT_EQ(window.inspector()->propertyModel()->Objects(), QList<QObject*>{image});

    // A caption typed in the grid renames the entry.
    window.SetObjects({label});
    QString error;
    TPropertyModel* grid = window.inspector()->propertyModel();
    // Editing the caption through the model immediately relabels that element's entry in the list.
    ASSERT_TRUE(grid->setValueText(grid->indexOf("Caption"), QStringLiteral("新标题"), &error));
    EXPECT_EQ(list->itemText(1), "[自定文字]新标题");
}
