// SPDX-License-Identifier: GPL-3.0-or-later
#include "../draw_ui/DrawWindowFixture.h"

#include "designer/inspector/TfrmObjectInspector.h"
#include "designer/ui/TDesignerClipboard.h"
#include "designer/ui/TDesignerHook.h"
#include "designer/ui/TfrmMainDesigner.h"
#include "draw/ui/TSceneTemplate.h"
#include "render/ui/TAColorLights.h"
#include "render/ui/TACouplets.h"
#include "render/ui/TAImage.h"
#include "render/ui/TAMarqueeText.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace ComponentStream;
using TAskResult = TSharedDialogs::TAskResult;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An empty array stands for both an unreadable file and an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A designer window of 1280 × 800 on a program folder of its own, with its
// dialogs answered from lists and every message recorded.
class DesignerWindowTest : public DrawWindowTest
{
protected:
    void SetUp() override
    {
        DrawWindowTest::SetUp();
        // The system clipboard is shared across tests. Clearing it keeps a copy from an earlier
        // test from enabling paste.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // The designers are destroyed before the base fixture tears down the environment they were
        // built on.
        m_designers.clear();
        DrawWindowTest::TearDown();
    }

    TfrmMainDesigner& open(const QString& name = QStringLiteral("设计测试"))
    {
        auto designer = std::make_unique<TfrmMainDesigner>(environment());
        TfrmMainDesigner::TDialogs& d = designer->dialogs();
        // Each text the editor is opened with is recorded. The next queued answer replaces it, and
        // an empty queue means the dialog was cancelled.
        d.EditText = [this](QString& text) {
            m_editorShown << text;
            if (m_texts.isEmpty()) {
                return false;
            }
            text = m_texts.takeFirst();
            return true;
        };
        // Pictures are taken from their own queue, with an empty queue again meaning cancel.
        d.ChoosePicture = [this](QString& file) {
            if (m_pictures.isEmpty()) {
                return false;
            }
            file = m_pictures.takeFirst();
            return true;
        };
        d.Warn = [this](const QString& text) { m_warnings << text; };
        // Confirm and AskSave both record into m_questions, so the tests can check which question
        // was asked and how often.
        d.Confirm = [this](const QString& text) {
            m_questions << text;
            return m_confirm;
        };
        d.AskSave = [this](const QString& text) {
            m_questions << text;
            return m_askSave;
        };
        designer->setGeometry(0, 0, 1280, 800);
        EXPECT_TRUE(designer->Open(name, QString()));
        designer->show();
        // Window shortcuts (Ctrl+Z, Ctrl+S ...) work in the active window.
        designer->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(designer.get()));
        // The windows are held through unique_ptr, so the returned reference stays valid when the
        // vector grows.
        m_designers.push_back(std::move(designer));
        return *m_designers.back();
    }

    static TAGraphicControl* element(TfrmMainDesigner& d, const QString& name)
    {
        // Only elements placed directly on the scene panel are found, not widgets nested inside
        // them.
        return d.scene()->panel()->findChild<TAGraphicControl*>(name, Qt::FindDirectChildrenOnly);
    }
    static bool enabled(TfrmMainDesigner& d, const QString& caption) { return d.button(caption)->isEnabled(); }

    std::vector<std::unique_ptr<TfrmMainDesigner>> m_designers;
    QStringList m_texts;
    QStringList m_editorShown;
    QStringList m_pictures;
    QStringList m_warnings;
    QStringList m_questions;
    bool m_confirm = true;
    // Cancel is the default answer, so an unexpected save question keeps the window open rather
    // than saving.
    TAskResult m_askSave = TAskResult::Cancel;
};

TEST_F(DesignerWindowTest, OpensWithSampleTextsAndTheElementCommandsOff)
{
    TfrmMainDesigner& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("抽奖界面设计"));
    EXPECT_EQ(form().LabelTitle()->caption(), QString()); // the test scene is not the designer's
    TSceneForm& f = *d.scene()->sceneForm();
    EXPECT_EQ(f.LabelTitle()->caption(), QStringLiteral("正在抽取三等奖"));
    EXPECT_EQ(f.OperatTips()->caption(), QStringLiteral("本轮将抽取5个中奖名额,请按空格键开始抽奖"));
    EXPECT_TRUE(d.hook()->active());
    // With nothing selected, element commands are off. Paste is off because the clipboard was
    // cleared, and save is off because nothing has changed.
    for (const QString& caption : {QStringLiteral("删除"), QStringLiteral("复制"), QStringLiteral("置前"),
                                   QStringLiteral("置后"), QStringLiteral("粘贴"), QStringLiteral("保存")}) {
        EXPECT_FALSE(enabled(d, caption)) << caption.toStdString();
    }
    EXPECT_FALSE(d.modified());
    EXPECT_FALSE(d.saved());
    // The tool bar lies above the scene.
    EXPECT_EQ(d.children().last(), d.toolBar());
}

TEST_F(DesignerWindowTest, AddsEachKindNamedAndPlacedInTurnAndACancelAddsNothing)
{
    TfrmMainDesigner& d = open();
    struct Case
    {
        int tag;
        const char* className;
        QString cName;
        QString name;
    };
    // Names are numbered per class in order of creation, so a second text becomes ALabel2.
    const Case cases[] = {
        {TfrmMainDesigner::cmAddText, "TALabel", QStringLiteral("文字"), QStringLiteral("ALabel1")},
        {TfrmMainDesigner::cmAddText, "TALabel", QStringLiteral("文字"), QStringLiteral("ALabel2")},
        {TfrmMainDesigner::cmAddPicture, "TAImage", QStringLiteral("图片"), QStringLiteral("AImage1")},
        {TfrmMainDesigner::cmAddMarquee, "TAMarqueeText", QStringLiteral("滚动文字"), QStringLiteral("AMarqueeText1")},
        {TfrmMainDesigner::cmAddLights, "TAColorLights", QStringLiteral("彩灯"), QStringLiteral("AColorLights1")},
        {TfrmMainDesigner::cmAddCouplets, "TACouplets", QStringLiteral("对联"), QStringLiteral("ACouplets1")},
    };
    // Four texts serve the two labels, the marquee and the couplets, and one picture serves the
    // image. The light board opens no dialog.
    m_texts = {QStringLiteral("第一行"), QStringLiteral("第二行"), QStringLiteral("滚动"), QStringLiteral("春联")};
    m_pictures = {QStringLiteral("logo.png")};
    // Each new element is placed one kPositionStep further than the one before.
    QPoint place = TfrmMainDesigner::kFirstPosition;
    for (const Case& c : cases) {
        d.RunCommand(c.tag);
        TAGraphicControl* e = element(d, c.name);
        ASSERT_TRUE(e) << c.name.toStdString();
        EXPECT_STREQ(e->metaObject()->className(), c.className);
        EXPECT_EQ(e->cName(), c.cName);
        EXPECT_EQ(e->pos(), place) << c.name.toStdString();
        EXPECT_EQ(d.hook()->Selection(), QList<QWidget*>{e});
        EXPECT_TRUE(d.inspector()->isVisible());
        place += TfrmMainDesigner::kPositionStep;
    }
    EXPECT_EQ(static_cast<TALabel*>(element(d, QStringLiteral("ALabel2")))->caption(), QStringLiteral("第二行"));
    // The editor opens on each kind's default text, which these two entries record.
    EXPECT_EQ(m_editorShown.at(2), QStringLiteral("滚动文字"));
    EXPECT_EQ(m_editorShown.at(3), QStringLiteral("新春大吉鸿运开"));
    auto* couplets = static_cast<TACouplets*>(element(d, QStringLiteral("ACouplets1")));
    EXPECT_EQ(couplets->textFont().color(), 6079996);
    EXPECT_EQ(couplets->textFont().size(), 35);
    EXPECT_TRUE(couplets->effect().shadow().enabled());
    EXPECT_EQ(couplets->effect().shadow().offsetX(), 3);
    EXPECT_EQ(couplets->effect().shadow().offsetY(), 2);
    EXPECT_TRUE(couplets->outLineVisible());
    EXPECT_EQ(static_cast<TAImage*>(element(d, QStringLiteral("AImage1")))->pictureName(), QStringLiteral("logo.png"));
    EXPECT_EQ(static_cast<TAMarqueeText*>(element(d, QStringLiteral("AMarqueeText1")))->marqueeLace().width(), 2);
    EXPECT_TRUE(enabled(d, QStringLiteral("保存")));
    EXPECT_TRUE(enabled(d, QStringLiteral("删除")));

    // The dialogs answer Cancel now: nothing is added.
    const qsizetype count = d.scene()->CustomElements().size();
    for (int tag : {TfrmMainDesigner::cmAddText, TfrmMainDesigner::cmAddPicture, TfrmMainDesigner::cmAddMarquee,
                    TfrmMainDesigner::cmAddCouplets}) {
        d.RunCommand(tag);
    }
    EXPECT_EQ(d.scene()->CustomElements().size(), count);
}

TEST_F(DesignerWindowTest, NamesIgnoreLetterCaseAndPositionsWrapNearTheWindowEdge)
{
    QWidget container;
    for (const char* name : {"alabel1", "ALABEL2", "AImage1"}) {
        (new QWidget(&container))->setObjectName(QString::fromLatin1(name));
    }
    // Existing names count whatever their letter case: alabel1 and ALABEL2 make the next label
    // ALabel3.
    EXPECT_EQ(TfrmMainDesigner::NewElementName(&container, QStringLiteral("TALabel")), QStringLiteral("ALabel3"));
    EXPECT_EQ(TfrmMainDesigner::NewElementName(&container, QStringLiteral("TAColorLights")),
              QStringLiteral("AColorLights1"));

    TfrmMainDesigner& d = open();
    // 1280 × 800: (200, 300) + n × (20, 20) passes 700 in height at n = 21.
    for (int i = 0; i < 21; ++i) {
        d.RunCommand(TfrmMainDesigner::cmAddLights);
    }
    // Element n sits at (200, 300) + (n − 1) × (20, 20). The 21st lands at (600, 700), and the
    // step after it would pass the limit, so the next position goes back to the start.
    EXPECT_EQ(element(d, QStringLiteral("AColorLights20"))->pos(), QPoint(580, 680));
    EXPECT_EQ(element(d, QStringLiteral("AColorLights21"))->pos(), QPoint(600, 700));
    EXPECT_EQ(d.nextPosition(), TfrmMainDesigner::kFirstPosition);
}

TEST_F(DesignerWindowTest, DeleteTakesOnlyTheFirstSelectedAndRefusesSystemElements)
{
    TfrmMainDesigner& d = open();
    const qsizetype titles = d.scene()->CustomElements().size(); // the default titles
    for (int i = 0; i < 3; ++i) {
        d.RunCommand(TfrmMainDesigner::cmAddLights);
    }
    TAGraphicControl* second = element(d, QStringLiteral("AColorLights2"));
    // The second light board is selected first, so it is the only one the delete removes.
    d.hook()->SelectOnly(second);
    d.hook()->Select(element(d, QStringLiteral("AColorLights1")));
    d.hook()->Select(element(d, QStringLiteral("AColorLights3")));

    // With confirmation refused, nothing is removed. The question names the element by its cName.
    m_confirm = false;
    d.RunCommand(TfrmMainDesigner::cmDelete);
    EXPECT_EQ(m_questions.last(), QStringLiteral("确认删除当前\"彩灯\"元件？"));
    EXPECT_EQ(d.scene()->CustomElements().size(), titles + 3);

    m_confirm = true;
    d.RunCommand(TfrmMainDesigner::cmDelete);
    EXPECT_EQ(d.scene()->CustomElements().size(), titles + 2);
    EXPECT_FALSE(element(d, QStringLiteral("AColorLights2")));
    // The other two stay selected after the delete.
    EXPECT_EQ(d.hook()->Count(), 2);

    TSceneForm& f = *d.scene()->sceneForm();
    // System elements are refused with a warning naming them, and the count of system elements is
    // unchanged.
    d.hook()->SelectOnly(f.PrizeName());
    d.RunCommand(TfrmMainDesigner::cmDelete);
    ASSERT_FALSE(m_warnings.isEmpty());
    EXPECT_EQ(m_warnings.last(),
              QStringLiteral("不能删除系统元件\"") + f.PrizeName()->cName()
                  + QStringLiteral("\"，如果不需要显示请隐藏该元件！"));
    EXPECT_EQ(d.scene()->SystemElements().size(), TCustomSceneForm::kSystemElementCount);
    EXPECT_TRUE(f.PrizeName());

    // Nothing selected: the key is not silent.
    d.hook()->SelectOnly(nullptr);
    d.RunCommand(TfrmMainDesigner::cmDelete);
    EXPECT_FALSE(d.noteText().isEmpty());
}

TEST_F(DesignerWindowTest, CopyAndPasteCarryAnElementIntoAnotherTemplate)
{
    TfrmMainDesigner& a = open(QStringLiteral("甲"));
    m_texts = {QStringLiteral("恭喜发财")};
    a.RunCommand(TfrmMainDesigner::cmAddCouplets);
    auto* source = static_cast<TACouplets*>(element(a, QStringLiteral("ACouplets1")));
    // Place and alpha are changed so the paste can be checked for what it keeps and what it drops.
    source->setGeometry(500, 120, 90, 400);
    source->setAlpha(77);
    // A system element is not copied and the paste state stays as it was.
    a.hook()->SelectOnly(a.scene()->sceneForm()->LabelTitle());
    a.RunCommand(TfrmMainDesigner::cmCopy);
    EXPECT_EQ(m_warnings, QStringList{QStringLiteral("不能复制系统元件，只允许复制自定义元件！")});
    EXPECT_FALSE(enabled(a, QStringLiteral("粘贴")));

    a.hook()->SelectOnly(source);
    a.RunCommand(TfrmMainDesigner::cmCopy);
    EXPECT_TRUE(enabled(a, QStringLiteral("粘贴")));
    // The copy goes to the system clipboard as text starting with kMarker, which is how another
    // window can see it.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QLatin1StringView(DesignerClipboard::kMarker)));

    TfrmMainDesigner& b = open(QStringLiteral("乙"));
    // Window b was opened after the copy and enables paste from the clipboard at once.
    EXPECT_TRUE(enabled(b, QStringLiteral("粘贴")));
    b.RunCommand(TfrmMainDesigner::cmAddText); // no text given: cancelled
    b.RunCommand(TfrmMainDesigner::cmPaste);
    b.RunCommand(TfrmMainDesigner::cmPaste);
    auto* first = static_cast<TACouplets*>(element(b, QStringLiteral("ACouplets1")));
    auto* second = static_cast<TACouplets*>(element(b, QStringLiteral("ACouplets2")));
    ASSERT_TRUE(first && second);
    // Pastes step on from the default place in the other window (its own
    // next position) and carry every property but name and place.
    EXPECT_EQ(first->pos(), TfrmMainDesigner::kFirstPosition + TfrmMainDesigner::kPositionStep);
    EXPECT_EQ(second->pos(), first->pos() + TfrmMainDesigner::kPositionStep);
    TComponent copied = TSceneTemplate::ElementRecord(*source);
    TComponent pasted = TSceneTemplate::ElementRecord(*first);
    // The record is taken by value. Dropping Left, Top and the name leaves every other property to
    // compare.
    const auto withoutPlace = [](TComponent c) {
        std::erase_if(c.properties, [](const TProperty& p) { return p.name == "Left" || p.name == "Top"; });
        c.name.clear();
        return c;
    };
    EXPECT_TRUE(withoutPlace(copied) == withoutPlace(pasted));
    EXPECT_EQ(first->caption(), QStringLiteral("恭喜发财"));
    EXPECT_EQ(b.hook()->Selection(), QList<QWidget*>{second});

    // In the window that copied, pastes step down and right from the copy.
    a.RunCommand(TfrmMainDesigner::cmPaste);
    // In the copying window the paste goes one step from the source: (500, 120) plus (20, 20).
    EXPECT_EQ(element(a, QStringLiteral("ACouplets2"))->pos(), QPoint(520, 140));
}

TEST_F(DesignerWindowTest, PasteAttributesIsOfferedOnlyForTheCopiedClassAndKeepsThePlace)
{
    TfrmMainDesigner& d = open();
    m_texts = {QStringLiteral("甲"), QStringLiteral("乙")};
    d.RunCommand(TfrmMainDesigner::cmAddText);
    d.RunCommand(TfrmMainDesigner::cmAddText);
    d.RunCommand(TfrmMainDesigner::cmAddLights);
    auto* styled = static_cast<TALabel*>(element(d, QStringLiteral("ALabel1")));
    auto* plain = static_cast<TALabel*>(element(d, QStringLiteral("ALabel2")));
    TFont font = styled->textFont();
    // The font colour is set directly on the element, so the copy carries a value the other label
    // lacks.
    font.setColor(0x0000FF);
    styled->setTextFont(font);
    d.hook()->SelectOnly(styled);
    d.RunCommand(TfrmMainDesigner::cmCopy);

    d.hook()->SelectOnly(element(d, QStringLiteral("AColorLights1")));
    // The menu state is recomputed before the action is read. The light board's class differs from
    // the copied label, so the command is off.
    d.UpdateMenuState();
    EXPECT_FALSE(d.action(TfrmMainDesigner::cmPasteAttributes)->isEnabled());

    d.hook()->SelectOnly(plain);
    d.UpdateMenuState();
    EXPECT_TRUE(d.action(TfrmMainDesigner::cmPasteAttributes)->isEnabled());
    const QPoint place = plain->pos();
    d.RunCommand(TfrmMainDesigner::cmPasteAttributes);
    EXPECT_EQ(plain->textFont().color(), 0x0000FF);
    // Paste attributes keeps the target's own caption and position.
    EXPECT_EQ(plain->caption(), QStringLiteral("甲"));
    EXPECT_EQ(plain->pos(), place);
}

TEST_F(DesignerWindowTest, UndoAndRedoRestoreTheExactTemplateBytes)
{
    TfrmMainDesigner& d = open();
    const qsizetype titles = d.scene()->CustomElements().size(); // the default titles
    // Snapshot gives the template bytes, so each step can be compared byte for byte.
    QList<QByteArray> states{d.Snapshot()};
    m_texts = {QStringLiteral("撤销测试")};
    d.RunCommand(TfrmMainDesigner::cmAddText);
    states << d.Snapshot();
    QTest::keyClick(&d, Qt::Key_Right, Qt::ShiftModifier);
    states << d.Snapshot();
    d.RunCommand(TfrmMainDesigner::cmHide);
    d.RunCommand(TfrmMainDesigner::cmLock);
    states << d.Snapshot();
    d.RunCommand(TfrmMainDesigner::cmBack);
    states << d.Snapshot();
    // Every step must change the bytes, or undo could not be told apart from a no-op.
    for (qsizetype i = 1; i < states.size(); ++i) {
        ASSERT_NE(states.at(i), states.at(i - 1)) << i;
    }

    // Lock and hide were two steps; undo walks back through every one.
    QList<QByteArray> seen;
    // The loop is capped at ten. Prepending lists the states oldest first.
    for (int i = 0; i < 10 && d.canUndo(); ++i) {
        QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
        seen.prepend(d.Snapshot());
    }
    EXPECT_EQ(seen.first(), states.first());
    EXPECT_TRUE(seen.contains(states.at(1)));
    EXPECT_TRUE(seen.contains(states.at(2)));
    EXPECT_TRUE(seen.contains(states.at(3)));
    // Back at the opening state, the window counts as unmodified.
    EXPECT_FALSE(d.modified());
    EXPECT_EQ(d.scene()->CustomElements().size(), titles);

    for (int i = 0; i < 10 && d.canRedo(); ++i) {
        QTest::keyClick(&d, Qt::Key_Y, Qt::ControlModifier);
    }
    EXPECT_EQ(d.Snapshot(), states.last());
    EXPECT_TRUE(d.modified());
    TAGraphicControl* label = element(d, QStringLiteral("ALabel1"));
    ASSERT_TRUE(label);
    // Redo recreates the label in design mode and locked, not just with equal bytes.
    EXPECT_TRUE(label->designMode());
    EXPECT_TRUE(label->locked());

    // A new edit after an undo drops the redo steps.
    QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
    d.RunCommand(TfrmMainDesigner::cmAddLights);
    EXPECT_FALSE(d.canRedo());
}

TEST_F(DesignerWindowTest, SavedTemplatesLoadBackAndTheSavedMarkFollowsEveryEdit)
{
    TfrmMainDesigner& d = open(QStringLiteral("保存测试"));
    m_texts = {QStringLiteral("{主标题}")};
    d.RunCommand(TfrmMainDesigner::cmAddText);
    d.RunCommand(TfrmMainDesigner::cmAddLights);
    ASSERT_TRUE(d.modified());
    // Ctrl+S writes to the template folder under the window's name. The file must equal the
    // snapshot.
    QTest::keyClick(&d, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(d.saved());
    EXPECT_FALSE(d.modified());
    EXPECT_FALSE(enabled(d, QStringLiteral("保存")));
    const QByteArray bytes = readAll(m_paths.TemplatePath + QStringLiteral("保存测试"));
    EXPECT_EQ(bytes, d.Snapshot());

    // Undo past the save marks the work unsaved; redo back to it is saved.
    d.Undo();
    EXPECT_TRUE(d.modified());
    d.Redo();
    EXPECT_FALSE(d.modified());

    // Exit after a save without changes asks nothing.
    EXPECT_TRUE(d.Exit());
    EXPECT_TRUE(m_questions.isEmpty());
    // A successful exit leaves the window without a scene.
    EXPECT_FALSE(d.scene());

    // Reopening loads the saved file and reproduces the same bytes.
    TfrmMainDesigner& again = open(QStringLiteral("保存测试"));
    EXPECT_EQ(again.Snapshot(), bytes);
    auto* label = static_cast<TALabel*>(element(again, QStringLiteral("ALabel1")));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->caption(), QStringLiteral("{主标题}"));
}

TEST_F(DesignerWindowTest, ExitWithUnsavedWorkAsksAndCancelOrAFailedSaveKeepsTheWindow)
{
    TfrmMainDesigner& d = open(QStringLiteral("退出测试"));
    d.RunCommand(TfrmMainDesigner::cmAddLights);

    // Cancel keeps the window and its scene, after one save question.
    m_askSave = TAskResult::Cancel;
    EXPECT_FALSE(d.Exit());
    EXPECT_EQ(m_questions, QStringList{QStringLiteral("是否保存当前更改内容？")});
    EXPECT_TRUE(d.scene());

    // The template folder is gone: the save fails, says so, and the work
    // stays on screen.
    QDir(m_paths.TemplatePath).removeRecursively();
    // A plain file replaces the folder at its path; chopped(1) drops the trailing separator. The
    // save can then not create the template, and exiting fails with one warning.
    ASSERT_TRUE(QFile(m_paths.TemplatePath.chopped(1)).open(QIODevice::WriteOnly));
    m_askSave = TAskResult::Yes;
    EXPECT_FALSE(d.Exit());
    EXPECT_EQ(m_warnings.size(), 1);
    EXPECT_TRUE(d.scene());
    EXPECT_TRUE(d.modified());

    // Answering No exits without saving, so nothing is marked saved.
    m_askSave = TAskResult::No;
    EXPECT_TRUE(d.Exit());
    EXPECT_FALSE(d.saved());
}

TEST_F(DesignerWindowTest, EscapeClearsTheSelectionAndNeverClosesTheWindow)
{
    TfrmMainDesigner& d = open();
    // Escape with nothing selected does nothing to the window.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.scene());
    EXPECT_TRUE(d.isVisible());

    d.RunCommand(TfrmMainDesigner::cmAddLights);
    ASSERT_EQ(d.hook()->Count(), 1);
    // With a selection, Escape only clears it, which also turns delete off.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.hook()->Count(), 0);
    EXPECT_FALSE(enabled(d, QStringLiteral("删除")));
    EXPECT_TRUE(d.isVisible());
}

TEST_F(DesignerWindowTest, FrontAndBackRestackButKeepTheButtonsOnTopAndTheBackgroundBehind)
{
    TfrmMainDesigner& d = open();
    d.RunCommand(TfrmMainDesigner::cmAddLights);
    TAGraphicControl* lights = element(d, QStringLiteral("AColorLights1"));
    // Direct children of the panel in stacking order, lowest first.
    const auto order = [&d]() {
        return d.scene()->panel()->findChildren<TAGraphicControl*>(Qt::FindDirectChildrenOnly);
    };

    // Send to back puts the light board just above the background, which stays lowest.
    d.RunCommand(TfrmMainDesigner::cmBack);
    EXPECT_EQ(order().first(), d.scene()->background());
    EXPECT_EQ(order().at(1), lights);

    d.RunCommand(TfrmMainDesigner::cmFront);
    const QList<TAGraphicControl*> front = order();
    EXPECT_EQ(front.last(), d.scene()->sceneForm()->MainButton());
    // Bring to front leaves two elements above the light board, with MainButton topmost.
    EXPECT_EQ(front.at(front.size() - 3), lights);
}

TEST_F(DesignerWindowTest, HideAndLockToggleAndTheMenuShowsTheirState)
{
    TfrmMainDesigner& d = open();
    m_texts = {QStringLiteral("隐藏")};
    d.RunCommand(TfrmMainDesigner::cmAddText);
    TAGraphicControl* label = element(d, QStringLiteral("ALabel1"));
    d.UpdateMenuState();
    EXPECT_FALSE(d.action(TfrmMainDesigner::cmHide)->isChecked());
    // A custom text offers edit text but not choose picture.
    EXPECT_TRUE(d.action(TfrmMainDesigner::cmEditText)->isVisible());
    EXPECT_FALSE(d.action(TfrmMainDesigner::cmChoosePicture)->isVisible());

    // Ctrl+H hides and Ctrl+L locks the selected label.
    QTest::keyClick(&d, Qt::Key_H, Qt::ControlModifier);
    QTest::keyClick(&d, Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(label->userVisible());
    EXPECT_TRUE(label->locked());
    d.UpdateMenuState();
    EXPECT_TRUE(d.action(TfrmMainDesigner::cmHide)->isChecked());
    EXPECT_TRUE(d.action(TfrmMainDesigner::cmLock)->isChecked());
    // A hidden element stays selectable in the designer.
    d.hook()->SelectOnly(nullptr);
    // SelectAll includes hidden elements.
    d.hook()->SelectAll();
    EXPECT_TRUE(d.hook()->IsSelected(label));

    // The edit-text command belongs to custom texts only.
    d.hook()->SelectOnly(d.scene()->sceneForm()->LabelTitle());
    d.UpdateMenuState();
    EXPECT_FALSE(d.action(TfrmMainDesigner::cmEditText)->isVisible());
}

TEST(DesignerClipboard, RefusesTextThatIsNoCopiedElement)
{
    TComponent label;
    label.className = "TALabel";
    label.name = "ALabel1";
    label.properties = {{"Caption", TValue::String(QStringLiteral("好"))}};
    const QString good = DesignerClipboard::ToText(label);
    TComponent read;
    // A record written with ToText reads back equal through FromText.
    ASSERT_TRUE(DesignerClipboard::FromText(good, &read));
    EXPECT_TRUE(read == label);

    // A system class name and a record with children are both written validly but must be refused
    // on reading.
    TComponent system = label;
    system.className = "TBLabel";
    TComponent nested = label;
    nested.children = {label};
    const QString marker = QString::fromLatin1(DesignerClipboard::kMarker);
    // Text without the marker, non-base64 after the marker, a truncated copy, a system element, a
    // nested element, and base64 bytes that do not form a whole record.
    const QString cases[] = {
        QStringLiteral("普通文字"),        marker + QStringLiteral("@@@"),
        good.left(good.size() - 8),        DesignerClipboard::ToText(system),
        DesignerClipboard::ToText(nested), marker + QString::fromLatin1(QByteArray("TPF0\xff\xff\xff").toBase64()),
    };
    for (const QString& text : cases) {
        QString error;
        EXPECT_FALSE(DesignerClipboard::FromText(text, &read, &error)) << text.toStdString();
        // Every refusal explains itself in error.
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(DesignerTemplateName, OnlyPlainFileNamesAreDesigned)
{
    // Names may hold non-ASCII characters, parentheses and inner spaces.
    for (const char* name : {"模板样式01(经典)", "my template"}) {
        EXPECT_TRUE(TfrmMainDesigner::IsValidTemplateName(QString::fromUtf8(name))) << name;
    }
    // Empty text, "..", paths with either separator and a leading space are all refused.
    for (const char* name : {"", "..", "../config.ini", "a/b", "a\\b", " x"}) {
        EXPECT_FALSE(TfrmMainDesigner::IsValidTemplateName(QString::fromUtf8(name))) << name;
    }
}
