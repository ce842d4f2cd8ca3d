// SPDX-License-Identifier: GPL-3.0-or-later
#include "InspectorFixture.h"

#include "DialogScript.h"
#include "designer/inspector/TDFPropertyInspector.h"
#include "designer/inspector/TfrmDFColorItemsEditorDlg.h"
#include "designer/inspector/TfrmDFFontEffectEditDlg.h"
#include "designer/inspector/TfrmStringsEditorDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace {

// A missing child records a non-fatal failure that carries the name, and nullptr is returned to
// the caller.
template <typename T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// click() emits the button's signals synchronously, so the dialog's handler has already run when
// press returns. On a disabled button it does nothing.
void press(QWidget* dialog, const char* button)
{
    child<QPushButton>(dialog, button)->click();
}

} // namespace

TEST(StringsEditor, OffersThePlaceholdersAndAppendsTheChosenOne)
{
    TfrmStringsEditorDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "文本编辑器");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    auto* list = child<QTreeWidget>(&dialog, "lvPlaceholders");
    // The placeholder list has two columns: the name in column 0 and a description in column 1.
    ASSERT_EQ(list->topLevelItemCount(), 10);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "主标题");
    EXPECT_EQ(list->topLevelItem(3)->text(0), "中奖名单2");
    EXPECT_EQ(list->topLevelItem(9)->text(1), "显示当前奖项的剩余名额");

    dialog.SetText(QStringLiteral("第一行\r\n第二行"));
    dialog.show();
    auto* memo = child<QPlainTextEdit>(&dialog, "memText");
    // Comparing lengths shows the whole text is selected. selectedText puts a paragraph separator
    // where each line break is, so the strings themselves would differ.
    EXPECT_EQ(memo->textCursor().selectedText().size(), memo->toPlainText().size()); // all selected
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));

    // Item 4 is the prize-name placeholder. Although all the text is selected, Insert appends it
    // in braces at the end instead of replacing the selection. The CRLF break is kept.
    list->setCurrentItem(list->topLevelItem(4));
    press(&dialog, "btInsert");
    EXPECT_EQ(dialog.Text(), "第一行\r\n第二行{奖项名称}");
    EXPECT_EQ(dialog.Lines(), (QStringList{u"第一行"_s, u"第二行{奖项名称}"_s}));

    // With no current item the button is disabled, and calling InsertPlaceholder directly also
    // leaves the text unchanged.
    list->clearSelection();
    EXPECT_FALSE(child<QPushButton>(&dialog, "btInsert")->isEnabled());
    dialog.InsertPlaceholder();
    EXPECT_EQ(dialog.Text(), "第一行\r\n第二行{奖项名称}");
}

TEST_F(InspectorTest, CaptionDialogWritesOnOkOnly)
{
    TDFPropertyInspector grid;
    grid.SetObjects({label});
    label->setCaption(QStringLiteral("旧"));
    const QModelIndex caption = grid.propertyModel()->indexOf("Caption");

    // The script drives the modal editor that OpenDialog opens. Here it types new text and then
    // cancels.
    whenModalShows([](QWidget* dialog) {
        child<QPlainTextEdit>(dialog, "memText")->setPlainText(QStringLiteral("恭喜"));
        press(dialog, "btCancel");
    });
    // A cancelled dialog makes OpenDialog return false and leaves the caption as it was.
    EXPECT_FALSE(grid.OpenDialog(caption));
    EXPECT_EQ(label->caption(), "旧");

    whenModalShows([](QWidget* dialog) {
        // The trailing newline makes the inserted placeholder start a new line. The written
        // caption shows that line break stored as CRLF.
        child<QPlainTextEdit>(dialog, "memText")->setPlainText(QStringLiteral("恭喜\n"));
        auto* list = child<QTreeWidget>(dialog, "lvPlaceholders");
        list->setCurrentItem(list->topLevelItem(2));
        press(dialog, "btInsert");
        press(dialog, "btOK");
    });
    // The spy is created after the cancelled run, so it counts only the accepted edit. That edit
    // must announce itself exactly once.
    QSignalSpy before(&grid, &TDFPropertyInspector::BeforePropertyEdit);
    EXPECT_TRUE(grid.OpenDialog(caption));
    EXPECT_EQ(label->caption(), "恭喜\r\n{中奖名单}");
    EXPECT_EQ(before.count(), 1);
}

TEST(ColorItemsEditor, NeverDeletesTheFirstColourAndMovesWithTheSelection)
{
    TfrmDFColorItemsEditorDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "灯光颜色编辑器");
    // The first value of each item is its colour and the third its alpha in percent. Column 0
    // shows the row number padded to three characters, and column 2 shows the alpha.
    dialog.SetItems(TColorItems{{0x0000FF, 0xFFFFFF, 100}, {0x00FF00, 0xFFFFFF, 50}});
    auto* grid = child<QTableWidget>(&dialog, "sgColors");
    EXPECT_EQ(grid->item(0, 0)->text(), "  1");
    EXPECT_EQ(grid->item(1, 2)->text(), "50");

    // Row 0 can be neither deleted nor moved up. The direct DeleteItem call is refused as well and
    // returns false.
    dialog.SelectItem(0);
    EXPECT_FALSE(child<QPushButton>(&dialog, "btDelete")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&dialog, "btUp")->isEnabled());
    EXPECT_FALSE(dialog.DeleteItem());
    EXPECT_EQ(dialog.Items().Count(), 2);

    // A new item is appended with colour 0xFFFFFF and becomes current. Down is disabled because it
    // is now the last row.
    press(&dialog, "btAdd");
    ASSERT_EQ(dialog.Items().Count(), 3);
    EXPECT_EQ(dialog.Items().Item(2).color(), 0xFFFFFF);
    EXPECT_EQ(dialog.CurrentItem(), 2);
    EXPECT_FALSE(child<QPushButton>(&dialog, "btDown")->isEnabled());

    // Moving up swaps the item with the one above it, and the selection follows. The white item
    // goes to row 1 and the green one drops to row 2.
    press(&dialog, "btUp");
    EXPECT_EQ(dialog.CurrentItem(), 1);
    EXPECT_EQ(dialog.Items().Item(1).color(), 0xFFFFFF);
    EXPECT_EQ(dialog.Items().Item(2).color(), 0x00FF00);

    dialog.SetItemAlpha(1, 140); // clamped to percent
    EXPECT_EQ(dialog.Items().Item(1).alpha(), 100);
    dialog.SetItemColor(1, 0x123456);
    EXPECT_EQ(dialog.Items().Item(1).color(), 0x123456);

    // Deleting row 1 removes the recoloured item, and the green item slides back to index 1.
    EXPECT_TRUE(child<QPushButton>(&dialog, "btDelete")->isEnabled());
    press(&dialog, "btDelete");
    EXPECT_EQ(dialog.Items().Count(), 2);
    EXPECT_EQ(dialog.Items().Item(1).color(), 0x00FF00);
}

TEST(ColorItemsEditor, InPlaceEditorsWriteTheCurrentItem)
{
    TfrmDFColorItemsEditorDlg dialog;
    dialog.SetItems(TColorItems{{0x0000FF, 0xFFFFFF, 100}, {0x00FF00, 0xFFFFFF, 50}});
    dialog.show();
    // Column 2 is the alpha column and opens a spin box in place. QTRY_VERIFY polls because the
    // editor may only appear once events are processed.
    dialog.SelectItem(1, 2);
    auto* spin = dialog.findChild<QSpinBox*>(QStringLiteral("seAlpha"));
    QTRY_VERIFY(spin != nullptr);
    // The spin box writes into the item as soon as its value changes, with no separate commit.
    spin->setValue(20);
    EXPECT_EQ(dialog.Items().Item(1).alpha(), 20);
    // The arrow keys move through the rows instead of changing the value.
    QTest::keyClick(spin, Qt::Key_Up);
    // Key_Up moves the selection to row 0 and leaves both stored alphas alone: row 1 keeps 20 and
    // row 0 keeps 100.
    EXPECT_EQ(dialog.CurrentItem(), 0);
    EXPECT_EQ(dialog.Items().Item(1).alpha(), 20);
    EXPECT_EQ(dialog.Items().Item(0).alpha(), 100);

    // Column 1 is the colour column and opens the colour combo box.
    dialog.SelectItem(0, 1);
    auto* box = dialog.findChild<QComboBox*>(QStringLiteral("cbColor"));
    QTRY_VERIFY(box != nullptr);
    EXPECT_EQ(box->count(), TfrmDFColorItemsEditorDlg::kPresetCount + 1); // and the custom choice
    // The current colour 0x0000FF is written as eight hex digits behind a dollar sign.
    EXPECT_EQ(box->currentText(), "$000000FF");
    // The preset is found by its colour value. The activated signal is emitted directly because
    // setCurrentIndex alone would not emit it, and activated is what writes the colour back.
    const int yellow = box->findData(0x00FFFF);
    ASSERT_GE(yellow, 0);
    box->activated(yellow);
    EXPECT_EQ(dialog.Items().Item(0).color(), 0x00FFFF);
}

// The dialog edits a copy of the element's colour list. Only OK writes that copy back.
TEST_F(InspectorTest, ColorItemsDialogWritesACopyBackOnOk)
{
    TDFPropertyInspector grid;
    grid.SetObjects({lights});
    const TColorItems original = lights->colorItems();
    const QModelIndex items = grid.propertyModel()->indexOf("ColorItems");

    whenModalShows([](QWidget* dialog) {
        // The item is added in the dialog only; cancelling must leave the element's list equal to
        // the original.
        static_cast<TfrmDFColorItemsEditorDlg*>(dialog)->AddItem();
        press(dialog, "btCancel");
    });
    EXPECT_FALSE(grid.OpenDialog(items));
    EXPECT_EQ(lights->colorItems(), original);

    // After OK, the element's list has one more item at the end, white with alpha 30.
    whenModalShows([](QWidget* dialog) {
        auto* editor = static_cast<TfrmDFColorItemsEditorDlg*>(dialog);
        editor->AddItem();
        editor->SetItemAlpha(editor->CurrentItem(), 30);
        press(dialog, "btOK");
    });
    EXPECT_TRUE(grid.OpenDialog(items));
    ASSERT_EQ(lights->colorItems().Count(), original.Count() + 1);
    EXPECT_EQ(lights->colorItems().Item(original.Count()).color(), 0xFFFFFF);
    EXPECT_EQ(lights->colorItems().Item(original.Count()).alpha(), 30);
}

TEST(FontEffectEditor, ControlsShowAndEditTheEffectWithALivePreview)
{
    TFont font;
    font.setName(QStringLiteral("黑体"));
    font.setSize(28);
    TAEffect effect;
    // The shadow is disabled but still carries an offset. This checks that a disabled group's
    // controls show the stored value while being greyed out.
    effect.shadow().setEnabled(false);
    effect.shadow().setOffsetX(4);
    effect.gradual().setEnabled(true);
    effect.gradual().setStyle(gsVerCenter);
    effect.setAngle(-30);

    TfrmDFFontEffectEditDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "字体特效设置");
    dialog.SetFontAndEffect(font, effect);
    EXPECT_EQ(dialog.Effect(), effect); // showing changes nothing
    // The preview shows its fixed sample caption, centred both horizontally and vertically, in the
    // font it was given.
    EXPECT_EQ(dialog.Preview()->caption(), "字体特效");
    EXPECT_EQ(dialog.Preview()->alignment(), taCenter);
    EXPECT_EQ(dialog.Preview()->textLayout(), tlCenter);
    EXPECT_EQ(dialog.Preview()->textFont(), font);

    EXPECT_EQ(child<QSpinBox>(&dialog, "seShadowX")->value(), 4);
    EXPECT_EQ(child<QSpinBox>(&dialog, "seAngle")->value(), -30);
    // gsVerCenter maps to the fourth gradient radio button, rbGradual3.
    EXPECT_TRUE(child<QRadioButton>(&dialog, "rbGradual3")->isChecked());
    // A group's check box switches its other controls.
    EXPECT_FALSE(child<QSpinBox>(&dialog, "seShadowX")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&dialog, "btGradualStart")->isEnabled());
    // Checking cbShadow enables seShadowX.
    child<QCheckBox>(&dialog, "cbShadow")->setChecked(true);
    EXPECT_TRUE(child<QSpinBox>(&dialog, "seShadowX")->isEnabled());

    // Each control writes into the effect as it changes, with no OK needed. The last check
    // confirms the preview always shows the same effect.
    child<QSpinBox>(&dialog, "seShadowY")->setValue(7);
    child<QSpinBox>(&dialog, "seOutlineSize")->setValue(5);
    child<QCheckBox>(&dialog, "cbHollow")->setChecked(true);
    child<QSpinBox>(&dialog, "seAlpha")->setValue(60);
    child<QCheckBox>(&dialog, "cbVertMirror")->setChecked(true);
    // rbGradual1 sets gsVertical. Because the buttons are exclusive, rbGradual3 loses its check.
    child<QRadioButton>(&dialog, "rbGradual1")->click();
    EXPECT_TRUE(dialog.Effect().shadow().enabled());
    EXPECT_EQ(dialog.Effect().shadow().offsetY(), 7);
    EXPECT_EQ(dialog.Effect().outline().lineSize(), 5);
    EXPECT_TRUE(dialog.Effect().outline().hollow());
    EXPECT_EQ(dialog.Effect().alpha(), 60);
    EXPECT_TRUE(dialog.Effect().vertMirror());
    EXPECT_EQ(dialog.Effect().gradual().style(), gsVertical);
    EXPECT_FALSE(child<QRadioButton>(&dialog, "rbGradual3")->isChecked());
    EXPECT_EQ(dialog.Preview()->effect(), dialog.Effect());

    QFont chosen(QStringLiteral("楷体"));
    chosen.setPointSize(40);
    chosen.setBold(true);
    // The chosen QFont is mapped field by field: family to name, point size to size, bold to
    // fsBold.
    dialog.ApplyChosenFont(chosen);
    EXPECT_EQ(dialog.Font().name(), "楷体");
    EXPECT_EQ(dialog.Font().size(), 40);
    EXPECT_EQ(dialog.Font().style(), fsBold);
    EXPECT_EQ(dialog.Preview()->textFont(), dialog.Font());
}

// gsRadial has no radio button, so none is checked. Editing another control such as the angle must
// not overwrite the stored style.
TEST(FontEffectEditor, AGradientStyleBeyondTheFourOfferedIsKept)
{
    TAEffect effect;
    effect.gradual().setStyle(gsRadial);
    TfrmDFFontEffectEditDlg dialog;
    dialog.SetFontAndEffect(TFont(), effect);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(
            child<QRadioButton>(&dialog, QStringLiteral("rbGradual%1").arg(i).toLatin1().constData())->isChecked());
    }
    child<QSpinBox>(&dialog, "seAngle")->setValue(12);
    EXPECT_EQ(dialog.Effect().gradual().style(), gsRadial);
    EXPECT_EQ(dialog.Effect().angle(), 12);
}

TEST_F(InspectorTest, FontEffectDialogReplacesFontAndEffectOnOk)
{
    TDFPropertyInspector grid;
    // Two elements are inspected at once, and OK must write the new font and effect to both.
    grid.SetObjects({label, marquee});
    const QModelIndex effect = grid.propertyModel()->indexOf("Effect");
    const TAEffect before = label->effect();

    whenModalShows([](QWidget* dialog) {
        child<QCheckBox>(dialog, "cbOutline")->setChecked(true);
        press(dialog, "btCancel");
    });
    EXPECT_FALSE(grid.OpenDialog(effect));
    EXPECT_EQ(label->effect(), before);

    whenModalShows([](QWidget* dialog) {
        child<QCheckBox>(dialog, "cbOutline")->setChecked(true);
        QFont chosen(QStringLiteral("隶书"));
        chosen.setPointSize(30);
        static_cast<TfrmDFFontEffectEditDlg*>(dialog)->ApplyChosenFont(chosen);
        press(dialog, "btOK");
    });
    // The spy exists only for the accepted run, so the cancelled attempt adds nothing to its
    // count.
    QSignalSpy edited(&grid, &TDFPropertyInspector::PropertyEdited);
    EXPECT_TRUE(grid.OpenDialog(effect));
    // Both elements are viewed through their common base TAEffectText so that one loop can check
    // them.
    for (const TAEffectText* text : {static_cast<TAEffectText*>(label), static_cast<TAEffectText*>(marquee)}) {
        EXPECT_TRUE(text->effect().outline().enabled());
        EXPECT_EQ(text->textFont().name(), "隶书");
        EXPECT_EQ(text->textFont().size(), 30);
    }
    EXPECT_EQ(edited.count(), 4); // font and effect of each
}

// Colours, fonts and picture files come from the platform's dialogs; what is
// chosen there is written to the element, a cancel writes nothing.
TEST_F(InspectorTest, StandardDialogsWriteTheirChoice)
{
    TDFPropertyInspector grid;
    const QString picture = QDir::temp().filePath(QStringLiteral("inspector-pick.png"));
    // A small image is saved to the temp directory so that the file dialog has a real file to
    // select.
    QImage(4, 4, QImage::Format_ARGB32).save(picture);

    // Each case gives the element, the property path, a script that picks a value and accepts, and
    // a check for whether that value reached the element.
    struct TCase
    {
        QObject* element;
        QByteArray path;
        std::function<void(QWidget*)> choose;
        std::function<bool()> written;
    };
    const std::vector<TCase> cases = {
        {label, "FillColor",
         [](QWidget* d) {
             // The stored colour puts red in the low byte. The RGB value 12 34 56 therefore
             // becomes 0x563412.
             static_cast<QColorDialog*>(d)->setCurrentColor(QColor(0x12, 0x34, 0x56));
             static_cast<QDialog*>(d)->accept();
         },
         [this]() { return label->fillColor() == 0x563412; }},
        {label, "Font",
         [](QWidget* d) {
             // The first installed family is used, and only the size of 33 is checked, since the
             // available families depend on the machine.
             QFont font(QFontDatabase::families().value(0));
             font.setPointSize(33);
             static_cast<QFontDialog*>(d)->setCurrentFont(font);
             static_cast<QDialog*>(d)->accept();
         },
         [this]() { return label->textFont().size() == 33; }},
        {image, "PictureName",
         [picture](QWidget* d) {
             auto* dialog = static_cast<QFileDialog*>(d);
             dialog->selectFile(picture);
             static_cast<QDialog*>(dialog)->accept();
         },
         [this, picture]() { return QFileInfo(image->pictureName()) == QFileInfo(picture); }},
    };
    for (const TCase& c : cases) {
        grid.SetObjects({c.element});
        const QModelIndex at = grid.propertyModel()->indexOf(c.path);
        // Each property is first rejected, which must return false and write nothing, and then
        // chosen. The second result is judged only by the element's value.
        whenModalShows([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
        EXPECT_FALSE(grid.OpenDialog(at)) << c.path.constData();
        EXPECT_FALSE(c.written()) << c.path.constData();
        whenModalShows(c.choose);
        grid.OpenDialog(at);
        EXPECT_TRUE(c.written()) << c.path.constData();
    }
    // The temporary picture is deleted once all cases have run.
    QFile::remove(picture);
}
