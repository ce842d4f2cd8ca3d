// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/ui/TfrmMainDesigner.h"

#include "core/TfrmPublic.h"
#include "designer/inspector/TfrmObjectInspector.h"
#include "designer/inspector/TfrmStringsEditorDlg.h"
#include "designer/ui/TDesignerClipboard.h"
#include "designer/ui/TDesignerHook.h"
#include "draw/template/SceneTemplateFile.h"
#include "draw/ui/TSceneForm.h"
#include "draw/ui/TSceneObject.h"
#include "draw/ui/TSceneTemplate.h"
#include "render/TAEffect.h"
#include "render/TFont.h"
#include "render/ui/SceneElementClasses.h"
#include "render/ui/TAColorLights.h"
#include "render/ui/TACouplets.h"
#include "render/ui/TAImage.h"
#include "render/ui/TALabel.h"
#include "render/ui/TAMarqueeText.h"
#include "render/ui/TBImage.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

using namespace ComponentStream;

namespace {

// Height of the band along the bottom of the window. Buttons get 8 pixels less, matching the
// layout's top and bottom margins of 4 each.
constexpr int kToolBarHeight = 44;
constexpr TColor kWhite = 0xFFFFFF;
// As in the gold value below, the lowest byte is red, so 0x00FFFF sets red and green: yellow.
constexpr TColor kYellow = 0x00FFFF;
// Red 252, green 197, blue 92: the couplets' gold.
constexpr TColor kCoupletGold = 6079996;
// A note clears after four seconds unless a newer note has replaced it.
constexpr int kNoteMs = 4000;

// On cancel, false is returned and text is left as it was. Callers can therefore pass in a default
// caption.
bool defaultEditText(QWidget* parent, QString& text)
{
    TfrmStringsEditorDlg dialog(parent);
    dialog.SetText(text);
    // Ctrl+Enter closes with OK, as Enter makes a new line.
    auto* ok = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), &dialog);
    QObject::connect(ok, &QShortcut::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    text = dialog.Text();
    return true;
}

} // namespace

// Messages of the scene (a damaged template) go to the designer's warning.
class TfrmMainDesigner::TSceneHost : public ISceneHost
{
public:
    explicit TSceneHost(TfrmMainDesigner& owner)
        : m_owner(owner)
    {
    }
    void showMessage(const QString& text) override
    {
        // With no Warn callback set, the scene's message is dropped.
        if (m_owner.m_dialogs.Warn) {
            m_owner.m_dialogs.Warn(text);
        }
    }
    // A missing Confirm callback counts as a "no".
    bool confirm(const QString& text) override { return m_owner.m_dialogs.Confirm && m_owner.m_dialogs.Confirm(text); }

private:
    TfrmMainDesigner& m_owner;
};

TfrmMainDesigner::TfrmMainDesigner(const TSceneEnvironment& env, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , m_env(env)
    , m_sceneHost(std::make_unique<TSceneHost>(*this))
{
    setObjectName(QStringLiteral("frmMainDesigner"));
    setWindowTitle(QStringLiteral("抽奖界面设计"));
    setFocusPolicy(Qt::StrongFocus);
    // Without auto-fill the palette colour would not be painted behind the scene.
    QPalette back = palette();
    // The draw screen's backdrop colour where no background picture shows.
    back.setColor(QPalette::Window, QColor(0x80, 0, 0));
    setPalette(back);
    setAutoFillBackground(true);

    // The designer's scene works on a copy of the settings: loading a
    // damaged template must not change the draw screen's choice.
    if (m_env.draw.settings) {
        // With no settings in the environment, m_settings keeps its default values.
        m_settings = *m_env.draw.settings;
    }
    // These point into this object's own members. The scene must therefore be gone before the
    // designer is; the destructor's CloseDesigner resets it.
    m_env.draw.settings = &m_settings;
    m_env.draw.currentPrize = &m_currentPrize;
    // A preview only: no draw task, no sound.
    m_env.draw.clock = nullptr;
    m_env.draw.random = nullptr;
    m_env.audio = nullptr;

    // Every dialog the designer raises goes through these callbacks, so the commands below never
    // call the shared dialogs directly.
    m_dialogs.EditText = [this](QString& text) { return defaultEditText(this, text); };
    m_dialogs.ChoosePicture = [this](QString& fileName) {
        const QString chosen =
            TSharedDialogs::OpenPictureFile(QStringLiteral("选择图片"), m_env.draw.paths.MediaPath, this);
        // An empty path means the picture dialog was cancelled.
        if (chosen.isEmpty()) {
            return false;
        }
        fileName = chosen;
        return true;
    };
    m_dialogs.Warn = [this](const QString& text) { TSharedDialogs::ShowMsg(text, QMessageBox::Warning, this); };
    m_dialogs.Confirm = [this](const QString& text) {
        return TSharedDialogs::ConfirmMsg(text, QMessageBox::Question, this);
    };
    m_dialogs.AskSave = [this](const QString& text) { return TSharedDialogs::AskMsg(text, this); };

    m_inspector = new TfrmObjectInspector(this);
    // Inspector edits schedule a deferred commit instead of committing at once. An edit applied to
    // several selected elements, reported once per element, then becomes one undo step.
    connect(m_inspector, &TfrmObjectInspector::PropertyEdited, this, [this](QObject*, const QByteArray&) {
        if (m_hook) {
            m_hook->UpdateHandles(!m_hook->moving());
        }
        scheduleCommit();
    });
    connect(m_inspector, &TfrmObjectInspector::ElementChosen, this, [this](QObject* element) {
        if (m_hook) {
            // qobject_cast gives null for a non-widget, and SelectOnly(nullptr) is the call used
            // elsewhere to clear the selection.
            m_hook->SelectOnly(qobject_cast<QWidget*>(element));
            publishSelection();
        }
    });

    buildMenu();
    buildToolBar();
    // A change of the system clipboard can make Paste available or not, so the buttons are
    // recomputed while a template is open.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this]() {
        if (m_scene) {
            setElementCommandsEnabled(m_hook && m_hook->Count() > 0);
        }
    });
}

TfrmMainDesigner::~TfrmMainDesigner()
{
    CloseDesigner();
}

// data must outlive the designer; it does, because the designer runs modally and is destroyed
// within this call. skinFile captures data by reference.
bool TfrmMainDesigner::DesignTemplate(TfrmPublic& data, QWidget* parent, const QString& templateName,
                                      const QString& backgroundPicture)
{
    TSceneEnvironment env;
    env.draw.settings = &data.settings();
    env.draw.prizes = &data.prizes();
    env.draw.paths = data.paths();
    env.skinFile = [&data](const QString& fileName) { return data.SkinFile(fileName); };
    TfrmMainDesigner designer(env, parent);
    return designer.Execute(templateName, backgroundPicture);
}

bool TfrmMainDesigner::IsValidTemplateName(const QString& name)
{
    const QString trimmed = name.trimmed();
    // " a" fails because trimming changes it, "a/b" and "a\\b" fail on the separators, and "." and
    // ".." fail outright. A name made only of letters passes.
    return !trimmed.isEmpty() && trimmed == name && !name.contains(u'/') && !name.contains(u'\\')
        && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(QChar(0));
}

QString TfrmMainDesigner::NewElementName(const QWidget* container, const QString& className)
{
    // The first character of the class name is dropped: "TALabel" gives the base "ALabel". If
    // children "ALabel1" and "alabel2" exist, the comparison is case-insensitive and covers every
    // child's objectName, so the result is "ALabel3".
    const QString base = className.mid(1);
    QStringList taken;
    if (container) {
        for (const QObject* child : container->children()) {
            taken << child->objectName().toLower();
        }
    }
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!taken.contains(candidate.toLower())) {
            return candidate;
        }
    }
}

QString TfrmMainDesigner::templateFile() const
{
    // No separator is inserted, so TemplatePath is expected to end with one.
    return m_env.draw.paths.TemplatePath + m_templateName;
}

bool TfrmMainDesigner::Execute(const QString& templateName, const QString& backgroundPicture)
{
    // The frameless dialog covers the whole screen of its parent, or the primary screen when it
    // has no parent.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        setGeometry(screen->geometry());
    }
    if (!Open(templateName, backgroundPicture)) {
        return false;
    }
    // m_saved is true if any save in this session succeeded, even if later changes were then
    // discarded on exit.
    exec();
    return m_saved;
}

// --- opening and closing --------------------------------------------------------

bool TfrmMainDesigner::Open(const QString& templateName, const QString& backgroundPicture)
{
    // Any earlier session is torn down first, so Open can be called again on the same designer.
    CloseDesigner();
    if (!IsValidTemplateName(templateName)) {
        // Warn is always set by the constructor, so it is called without a check here.
        m_dialogs.Warn(QStringLiteral("模板名称\"") + templateName + QStringLiteral("\"不能用作文件名"));
        return false;
    }
    m_templateName = templateName;
    m_saved = false;
    m_closing = false;
    // The placement cursor and paste state start over with each template.
    m_nextPosition = kFirstPosition;
    m_pasteOffset = false;

    m_scene = std::make_unique<TSceneObject>(this, m_env);
    m_scene->setHost(m_sceneHost.get());
    m_scene->setTemplateName(templateName);
    m_scene->setBackgroundPictureName(backgroundPicture);
    // The template loads as the draw screen loads it, so that opening and
    // saving changes nothing the operator did not touch; the preview then
    // switches the scene into design mode and every custom element shows.
    m_scene->ApplyAppearance(true);
    // Each custom element is shown before DesignPreview runs.
    for (TAGraphicControl* element : m_scene->CustomElements()) {
        element->show();
    }
    m_scene->DesignPreview();
    // Loading a template leaves the system buttons on top and the
    // background behind: the designer keeps that order from the start.
    m_scene->BringSystemButtonsToFront();
    m_scene->SendBackgroundToBack();

    // A new hook is made for each opened template, working on the scene's panel; CloseDesigner
    // deletes it.
    m_hook = new TDesignerHook(this, m_scene->panel(), this);
    m_hook->setBackdrop(m_scene->background());
    m_hook->setContextMenu(m_menu);
    connect(m_hook, &TDesignerHook::OnSelect, this, [this](QWidget*) { setElementCommandsEnabled(true); });
    connect(m_hook, &TDesignerHook::OnSelectionEmpty, this, [this]() { setElementCommandsEnabled(false); });
    connect(m_hook, &TDesignerHook::OnDblClick, this, [this](QWidget*) { editElement(); });
    connect(m_hook, &TDesignerHook::SelectionPublished, this, &TfrmMainDesigner::publishSelection);
    // Changes reported by the hook commit at once, unlike inspector edits, which are deferred.
    connect(m_hook, &TDesignerHook::Changed, this, [this]() {
        m_inspector->RefreshValues();
        Commit();
    });
    m_hook->Activate();
    // Raised last so that the scene's widgets, created after the tool bar, do not cover it.
    m_toolBar->raise();
    layoutToolBar();

    setElementCommandsEnabled(false);
    // This snapshot is both the first undo state and the reference for the "unsaved" mark.
    m_savedBytes = Snapshot();
    m_undo.Reset(m_savedBytes);
    updateModified();
    return true;
}

void TfrmMainDesigner::CloseDesigner()
{
    // The inspector lives as long as the designer, so between sessions it is only emptied and
    // hidden.
    if (m_inspector) {
        m_inspector->SetObjects({});
        m_inspector->hide();
    }
    // The hook goes before the scene it works on.
    if (m_hook) {
        m_hook->Deactivate();
        delete m_hook;
        m_hook = nullptr;
    }
    if (m_scene) {
        m_scene->setDesignMode(false);
        m_scene.reset();
    }
    // Only this session's copy is dropped; a record placed with DesignerClipboard::Put is left
    // alone.
    m_copyBuffer.reset();
}

void TfrmMainDesigner::done(int result)
{
    // m_closing is set before QDialog::done, so the close that follows is accepted by closeEvent
    // and does not ask again.
    m_closing = true;
    CloseDesigner();
    QDialog::done(result);
}

void TfrmMainDesigner::closeEvent(QCloseEvent* event)
{
    // A close from the window system goes through Exit, so the save question is asked. Exit ends
    // in done, which sets m_closing and lets the next close through.
    if (m_closing || !m_scene) {
        event->accept();
        return;
    }
    event->ignore();
    Exit();
}

void TfrmMainDesigner::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutToolBar();
}

void TfrmMainDesigner::keyPressEvent(QKeyEvent* event)
{
    // Without this, QDialog would treat Escape as reject and close the designer.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape clears the selection; it never closes the window.
        if (m_hook && m_hook->Count() > 0) {
            m_hook->SelectOnly(nullptr);
            publishSelection();
        }
        event->accept();
        return;
    }
    // The hook gets every other key first; keys it does not handle reach QDialog.
    if (m_hook && m_hook->KeyDown(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- tool bar and menu ------------------------------------------------------------

QAction* TfrmMainDesigner::makeAction(int tag, const QString& caption, const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setData(tag);
    // Actions without a shortcut are reachable only from the menu.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        // The window's own shortcuts: they work with the menu closed.
        addAction(action);
    }
    // Menu items and shortcuts all run through RunCommand with their tag.
    connect(action, &QAction::triggered, this, [this, tag]() { RunCommand(tag); });
    m_actions.insert(tag, action);
    return action;
}

void TfrmMainDesigner::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pmDesigner"));
    m_menu->addAction(makeAction(cmEdit, QStringLiteral("编辑元件..."), QKeySequence(Qt::CTRL | Qt::Key_E)));
    m_menu->addAction(makeAction(cmEditText, QStringLiteral("修改文本...")));
    m_menu->addAction(makeAction(cmChoosePicture, QStringLiteral("选择图片...")));
    m_addMenu = m_menu->addMenu(QStringLiteral("添加元件"));
    m_addMenu->addAction(makeAction(cmAddText, QStringLiteral("文字")));
    m_addMenu->addAction(makeAction(cmAddPicture, QStringLiteral("图片")));
    m_addMenu->addAction(makeAction(cmAddMarquee, QStringLiteral("滚动文字")));
    m_addMenu->addAction(makeAction(cmAddLights, QStringLiteral("彩灯")));
    m_addMenu->addAction(makeAction(cmAddCouplets, QStringLiteral("对联")));
    m_menu->addAction(makeAction(cmDelete, QStringLiteral("删除元件"), QKeySequence(Qt::Key_Delete)));
    m_menu->addSeparator();
    m_menu->addAction(makeAction(cmCopy, QStringLiteral("复制元件"), QKeySequence(Qt::CTRL | Qt::Key_C)));
    m_menu->addAction(makeAction(cmPaste, QStringLiteral("粘贴元件"), QKeySequence(Qt::CTRL | Qt::Key_V)));
    m_menu->addAction(makeAction(cmPasteAttributes, QStringLiteral("粘贴元件属性")));
    m_menu->addSeparator();
    m_menu->addAction(makeAction(cmFront, QStringLiteral("元件置前")));
    m_menu->addAction(makeAction(cmBack, QStringLiteral("元件置后")));
    QAction* hide = makeAction(cmHide, QStringLiteral("隐藏元件"), QKeySequence(Qt::CTRL | Qt::Key_H));
    hide->setCheckable(true);
    m_menu->addAction(hide);
    QAction* lock = makeAction(cmLock, QStringLiteral("锁定元件"), QKeySequence(Qt::CTRL | Qt::Key_L));
    lock->setCheckable(true);
    m_menu->addAction(lock);
    m_menu->addSeparator();
    m_menu->addAction(makeAction(cmSelectAll, QStringLiteral("选择全部元件"), QKeySequence(Qt::CTRL | Qt::Key_A)));
    m_menu->addAction(makeAction(cmClearSelection, QStringLiteral("取消选择元件")));
    m_menu->addAction(makeAction(cmSave, QStringLiteral("保存模板"), QKeySequence(Qt::CTRL | Qt::Key_S)));
    m_menu->addSeparator();
    m_menu->addAction(makeAction(cmUndo, QStringLiteral("撤销"), QKeySequence(Qt::CTRL | Qt::Key_Z)));
    m_menu->addAction(makeAction(cmRedo, QStringLiteral("重做"), QKeySequence(Qt::CTRL | Qt::Key_Y)));
    // Before the menu shows, each action takes the state of its matching tool button.
    connect(m_menu, &QMenu::aboutToShow, this, &TfrmMainDesigner::UpdateMenuState);
    // With the menu closed every hot key stays live and says why when it
    // cannot run.
    connect(m_menu, &QMenu::aboutToHide, this, [this]() {
        // The zero-time timer runs after the menu has finished closing. Re-enabling every action
        // then keeps the shortcuts firing, and the commands explain with a note when they cannot
        // act.
        QTimer::singleShot(0, this, [this]() {
            for (QAction* action : std::as_const(m_actions)) {
                action->setEnabled(true);
            }
        });
    });
}

void TfrmMainDesigner::buildToolBar()
{
    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("tbDesigner"));
    m_toolBar->setAutoFillBackground(true);
    QPalette pal = m_toolBar->palette();
    pal.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    pal.setColor(QPalette::Button, QColor(0x48, 0x48, 0x48));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    m_toolBar->setPalette(pal);
    auto* layout = new QHBoxLayout(m_toolBar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(4);

    // Buttons take no focus, so keys keep reaching the dialog's keyPressEvent and the hook.
    const auto addButton = [&](const QString& caption, const QString& hint, std::function<void()> run) {
        auto* button = new QToolButton(m_toolBar);
        button->setText(caption);
        button->setToolTip(hint.isEmpty() ? caption : hint);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
        button->setMinimumHeight(kToolBarHeight - 8);
        connect(button, &QToolButton::clicked, this, std::move(run));
        layout->addWidget(button);
        m_buttons << button;
        return button;
    };
    layout->addWidget(new QLabel(QStringLiteral("添加元件"), m_toolBar));
    const QList<std::pair<QString, QString>> adds = {{QStringLiteral("文字"), QStringLiteral("添加文字")},
                                                     {QStringLiteral("图片"), QStringLiteral("添加图片")},
                                                     {QStringLiteral("滚动文字"), QStringLiteral("添加滚动文字")},
                                                     {QStringLiteral("彩灯"), QStringLiteral("添加彩灯")},
                                                     {QStringLiteral("对联"), QStringLiteral("添加对联")}};
    for (int i = 0; i < adds.size(); ++i) {
        // Tags 1..5 in list order; this relies on cmAddText through cmAddCouplets having exactly
        // these values.
        const int tag = i + 1;
        addButton(adds.at(i).first, adds.at(i).second, [this, tag]() { RunCommand(tag); });
    }
    auto* gap = new QFrame(m_toolBar);
    gap->setFrameShape(QFrame::VLine);
    layout->addWidget(gap);
    addButton(QStringLiteral("编辑"), QStringLiteral("编辑元件"), [this]() { RunCommand(cmEdit); });
    addButton(QStringLiteral("删除"), QStringLiteral("删除元件"), [this]() { RunCommand(cmDelete); });
    addButton(QStringLiteral("复制"), QStringLiteral("复制元件"), [this]() { RunCommand(cmCopy); });
    addButton(QStringLiteral("粘贴"), QStringLiteral("粘贴元件"), [this]() { RunCommand(cmPaste); });
    addButton(QStringLiteral("置前"), QStringLiteral("元件置前"), [this]() { RunCommand(cmFront); });
    addButton(QStringLiteral("置后"), QStringLiteral("元件置后"), [this]() { RunCommand(cmBack); });
    addButton(QStringLiteral("保存"), QStringLiteral("保存模板"), [this]() { RunCommand(cmSave); });
    addButton(QStringLiteral("退出"), QStringLiteral("退出设计"), [this]() { Exit(); });
    layout->addSpacing(12);
    m_stateLabel = new QLabel(m_toolBar);
    m_stateLabel->setObjectName(QStringLiteral("lbSaved"));
    layout->addWidget(m_stateLabel);
    m_noteLabel = new QLabel(m_toolBar);
    m_noteLabel->setObjectName(QStringLiteral("lbNote"));
    QPalette notePalette = m_noteLabel->palette();
    notePalette.setColor(QPalette::WindowText, QColor(0xFF, 0xD7, 0x00));
    m_noteLabel->setPalette(notePalette);
    layout->addWidget(m_noteLabel, 1);
    layoutToolBar();
}

void TfrmMainDesigner::layoutToolBar()
{
    if (m_toolBar) {
        // Spans the full width along the bottom edge. It is also called from resizeEvent so the
        // band follows the window.
        m_toolBar->setGeometry(0, height() - kToolBarHeight, width(), kToolBarHeight);
        m_toolBar->raise();
    }
}

// Buttons are found by caption. setElementCommandsEnabled, UpdateMenuState and updateModified all
// depend on these captions staying as they are.
QToolButton* TfrmMainDesigner::button(const QString& caption) const
{
    for (QToolButton* b : m_buttons) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

QString TfrmMainDesigner::noteText() const
{
    return m_noteLabel ? m_noteLabel->text() : QString();
}

void TfrmMainDesigner::note(const QString& text)
{
    if (!m_noteLabel) {
        return;
    }
    m_noteLabel->setText(text);
    // After kNoteMs the label clears only if it still shows this text, so a newer note is not cut
    // short. The label is the timer's context, so a destroyed label cancels the callback.
    QTimer::singleShot(kNoteMs, m_noteLabel, [label = m_noteLabel, text]() {
        if (label->text() == text) {
            label->clear();
        }
    });
}

void TfrmMainDesigner::setElementCommandsEnabled(bool enabled)
{
    for (const QString& caption :
         {QStringLiteral("删除"), QStringLiteral("复制"), QStringLiteral("置前"), QStringLiteral("置后")}) {
        if (QToolButton* b = button(caption)) {
            b->setEnabled(enabled);
        }
    }
    if (QToolButton* paste = button(QStringLiteral("粘贴"))) {
        // Paste follows whether a copied record exists, not the selection.
        paste->setEnabled(copiedRecord().has_value());
    }
}

void TfrmMainDesigner::UpdateMenuState()
{
    const bool selection = m_hook && m_hook->Count() > 0;
    // The menu mirrors the tool buttons. Save, for example, is enabled exactly when the save
    // button is, which updateModified ties to m_modified.
    const auto enabled = [this](const QString& caption) {
        const QToolButton* b = button(caption);
        return b && b->isEnabled();
    };
    action(cmDelete)->setEnabled(enabled(QStringLiteral("删除")));
    action(cmFront)->setEnabled(enabled(QStringLiteral("置前")));
    action(cmBack)->setEnabled(enabled(QStringLiteral("置后")));
    action(cmCopy)->setEnabled(enabled(QStringLiteral("复制")));
    action(cmPaste)->setEnabled(enabled(QStringLiteral("粘贴")));
    action(cmSave)->setEnabled(enabled(QStringLiteral("保存")));
    // Hide and Lock follow Delete's state.
    action(cmHide)->setEnabled(action(cmDelete)->isEnabled());
    action(cmLock)->setEnabled(action(cmDelete)->isEnabled());
    action(cmUndo)->setEnabled(m_undo.CanUndo());
    action(cmRedo)->setEnabled(m_undo.CanRedo());
    action(cmClearSelection)->setEnabled(selection);

    // Checked states and item visibility come from the first selected element only.
    TAGraphicControl* first = firstSelected();
    action(cmHide)->setChecked(first && !first->userVisible());
    action(cmLock)->setChecked(first && first->locked());
    const auto* text = qobject_cast<const TATextControl*>(first);
    action(cmEditText)->setVisible(text && !isSystemElement(first));
    action(cmChoosePicture)->setVisible(qobject_cast<const TAImage*>(first) != nullptr);
    const std::optional<TComponent> copied = copiedRecord();
    // Paste Attributes needs a first selected element and a copied record of exactly the same
    // class.
    action(cmPasteAttributes)->setEnabled(first && copied && first->metaObject()->className() == copied->className);
}

// --- commands ------------------------------------------------------------------------

void TfrmMainDesigner::RunCommand(int tag)
{
    // Does nothing while no template is open.
    if (!m_scene || !m_hook) {
        return;
    }
    switch (tag) {
    case cmAddText:
    case cmAddPicture:
    case cmAddMarquee:
    case cmAddLights:
    case cmAddCouplets:
        addElement(tag);
        break;
    case cmEdit:
        editElement();
        break;
    case cmEditText:
        editText();
        break;
    case cmChoosePicture:
        choosePicture();
        break;
    case cmDelete:
        deleteElement();
        break;
    case cmCopy:
        copyElement();
        break;
    case cmPaste:
        pasteElement();
        break;
    case cmPasteAttributes:
        pasteAttributes();
        break;
    case cmFront:
        restack(true);
        break;
    case cmBack:
        restack(false);
        break;
    case cmHide:
        toggleHidden();
        break;
    case cmLock:
        toggleLocked();
        break;
    case cmSelectAll:
        m_hook->SelectAll();
        publishSelection();
        break;
    case cmClearSelection:
        m_hook->SelectOnly(nullptr);
        publishSelection();
        break;
    case cmSave:
        // Saving with nothing changed only shows a note.
        if (m_modified) {
            Save();
        } else {
            note(QStringLiteral("模板没有未保存的更改"));
        }
        break;
    case cmUndo:
        Undo();
        break;
    case cmRedo:
        Redo();
        break;
    default:
        break;
    }
}

TAGraphicControl* TfrmMainDesigner::firstSelected() const
{
    // Null when there is no hook or the hook's first item is not a TAGraphicControl.
    return m_hook ? qobject_cast<TAGraphicControl*>(m_hook->Items(0)) : nullptr;
}

QList<TAGraphicControl*> TfrmMainDesigner::selectedElements() const
{
    QList<TAGraphicControl*> elements;
    if (m_hook) {
        for (QWidget* control : m_hook->Selection()) {
            if (auto* element = qobject_cast<TAGraphicControl*>(control)) {
                elements << element;
            }
        }
    }
    return elements;
}

bool TfrmMainDesigner::isSystemElement(const TAGraphicControl* element) const
{
    // The const_cast exists only to look the element up in the list.
    return m_scene && element && m_scene->SystemElements().contains(const_cast<TAGraphicControl*>(element));
}

// Every case except the lights returns early when its dialog is cancelled, so nothing is created
// then. Unknown tags also create nothing.
void TfrmMainDesigner::addElement(int tag)
{
    QWidget* panel = m_scene->panel();
    TAGraphicControl* element = nullptr;
    switch (tag) {
    case cmAddText: {
        QString text;
        // Plain text starts with an empty caption; the marquee and couplets start with a default
        // caption.
        if (!m_dialogs.EditText(text)) {
            return;
        }
        auto* label = new TALabel(panel);
        label->setCName(QStringLiteral("文字"));
        TFont font = label->textFont();
        font.setSize(30);
        font.setColor(kWhite);
        label->setTextFont(font);
        label->setCaption(text);
        label->setAutoSize(true);
        element = label;
        break;
    }
    case cmAddPicture: {
        QString file;
        if (!m_dialogs.ChoosePicture(file)) {
            return;
        }
        auto* image = new TAImage(panel);
        image->setCName(QStringLiteral("图片"));
        image->setPictureName(file);
        image->setStretch(true);
        image->setProportional(true);
        image->setAutoSize(true);
        element = image;
        break;
    }
    case cmAddMarquee: {
        QString text = QStringLiteral("滚动文字");
        if (!m_dialogs.EditText(text)) {
            return;
        }
        auto* marquee = new TAMarqueeText(panel);
        marquee->setCName(QStringLiteral("滚动文字"));
        TFont font = marquee->textFont();
        font.setSize(30);
        font.setColor(kWhite);
        marquee->setTextFont(font);
        marquee->setCaption(text);
        TMarqueeLace lace = marquee->marqueeLace();
        lace.setWidth(2);
        marquee->setMarqueeLace(lace);
        element = marquee;
        break;
    }
    case cmAddLights: {
        auto* lights = new TAColorLights(panel);
        lights->setCName(QStringLiteral("彩灯"));
        element = lights;
        break;
    }
    case cmAddCouplets: {
        QString text = QStringLiteral("新春大吉鸿运开");
        if (!m_dialogs.EditText(text)) {
            return;
        }
        auto* couplets = new TACouplets(panel);
        couplets->setCName(QStringLiteral("对联"));
        TFont font = couplets->textFont();
        font.setSize(35);
        font.setColor(kCoupletGold);
        font.setStyle(fsBold);
        couplets->setTextFont(font);
        TAEffect effect = couplets->effect();
        effect.shadow().setEnabled(true);
        effect.shadow().setOffsetX(3);
        effect.shadow().setOffsetY(2);
        couplets->setEffect(effect);
        couplets->setOutLineVisible(true);
        couplets->setOutLineColor(kYellow);
        couplets->setCaption(text);
        couplets->setAutoSize(true);
        element = couplets;
        break;
    }
    default:
        return;
    }
    // Named after its class with the first free number, then placed at the cursor, which moves one
    // step for the next element.
    element->setObjectName(NewElementName(panel, QString::fromLatin1(element->metaObject()->className())));
    element->move(m_nextPosition);
    advanceNextPosition();
    placeNewElement(element);
}

// Shared by add and paste. The element joins the scene in design mode, system buttons and the tool
// bar go back on top, and the new element becomes the only selection. The inspector then shows it,
// and the result is committed as one undo step.
void TfrmMainDesigner::placeNewElement(TAGraphicControl* element)
{
    m_scene->AdoptElement(*element);
    element->setDesignMode(true);
    element->show();
    // The system buttons stay on top, as every template load puts them.
    m_scene->BringSystemButtonsToFront();
    m_toolBar->raise();
    m_hook->SelectOnly(element);
    publishSelection();
    m_inspector->show();
    m_inspector->raise();
    Commit();
}

void TfrmMainDesigner::advanceNextPosition()
{
    m_nextPosition += kPositionStep;
    // Wraps back to kFirstPosition once the cursor comes within 100 pixels of the right or bottom
    // edge.
    if (m_nextPosition.x() > width() - 100 || m_nextPosition.y() > height() - 100) {
        m_nextPosition = kFirstPosition;
    }
}

void TfrmMainDesigner::editElement()
{
    // Shown again on top with the current selection; with nothing selected
    // its element list drops down.
    publishSelection();
    QList<QObject*> selection;
    if (m_hook) {
        for (QWidget* control : m_hook->Selection()) {
            selection << control;
        }
    }
    m_inspector->ShowFor(selection);
}

void TfrmMainDesigner::editText()
{
    // System text elements are refused here, as in UpdateMenuState, which hides this item for
    // them.
    auto* text = qobject_cast<TATextControl*>(firstSelected());
    if (!text || isSystemElement(text)) {
        note(QStringLiteral("请先选择一个自定义文字元件"));
        return;
    }
    QString caption = text->caption();
    if (!m_dialogs.EditText(caption)) {
        return;
    }
    text->setCaption(caption);
    m_inspector->RefreshValues();
    Commit();
}

void TfrmMainDesigner::choosePicture()
{
    auto* image = qobject_cast<TAImage*>(firstSelected());
    if (!image) {
        note(QStringLiteral("请先选择一个图片元件"));
        return;
    }
    QString file = image->pictureName();
    if (!m_dialogs.ChoosePicture(file)) {
        return;
    }
    image->setPictureName(file);
    m_inspector->RefreshValues();
    Commit();
}

void TfrmMainDesigner::deleteElement()
{
    TAGraphicControl* first = firstSelected();
    if (!first) {
        note(QStringLiteral("没有选中的元件"));
        return;
    }
    if (isSystemElement(first)) {
        m_dialogs.Warn(QStringLiteral("不能删除系统元件\"") + first->cName()
                       + QStringLiteral("\"，如果不需要显示请隐藏该元件！"));
        return;
    }
    if (!m_dialogs.Confirm(QStringLiteral("确认删除当前\"") + first->cName() + QStringLiteral("\"元件？"))) {
        return;
    }
    // The inspector and the hook drop the element before it is deleted, so neither keeps a pointer
    // to freed memory.
    m_inspector->SetObjects({});
    m_inspector->hide();
    m_hook->Unselect(first);
    delete first;
    // Handles are redrawn after the delete, for the selection that remains.
    m_hook->UpdateHandles(true);
    publishSelection();
    Commit();
}

std::optional<TComponent> TfrmMainDesigner::copiedRecord() const
{
    TComponent record;
    // A record taken from DesignerClipboard wins; otherwise the copy made in this session is used,
    // and nullopt means nothing was copied.
    if (DesignerClipboard::Take(&record)) {
        return record;
    }
    return m_copyBuffer;
}

void TfrmMainDesigner::copyElement()
{
    TAGraphicControl* first = firstSelected();
    if (!first) {
        note(QStringLiteral("没有选中的元件"));
        return;
    }
    if (isSystemElement(first)) {
        m_dialogs.Warn(QStringLiteral("不能复制系统元件，只允许复制自定义元件！"));
        return;
    }
    TComponent record = TSceneTemplate::ElementRecord(*first);
    m_copyBuffer = record;
    DesignerClipboard::Put(record);
    // The cursor moves to the copied element. pasteElement steps it before placing, so the first
    // paste lands one step off the original.
    m_nextPosition = first->pos();
    m_pasteOffset = true;
    setElementCommandsEnabled(true);
    note(QStringLiteral("已复制元件\"") + first->cName() + u'"');
}

void TfrmMainDesigner::pasteElement()
{
    const std::optional<TComponent> record = copiedRecord();
    if (!record) {
        note(QStringLiteral("没有可粘贴的元件，请先复制元件"));
        return;
    }
    QWidget* panel = m_scene->panel();
    // The class comes from the record; a class this code cannot create is reported, and nothing is
    // pasted.
    TAGraphicControl* element = SceneElementClasses::Create(QString::fromLatin1(record->className), panel);
    if (!element) {
        m_dialogs.Warn(QStringLiteral("不能粘贴该类型的元件：") + QString::fromLatin1(record->className));
        return;
    }
    element->setObjectName(NewElementName(panel, QString::fromLatin1(record->className)));
    QString error;
    // If the record does not apply, the half-built element is deleted before the warning.
    if (!TSceneTemplate::ApplyRecord(*element, *record, &error)) {
        delete element;
        m_dialogs.Warn(QStringLiteral("粘贴元件失败：") + error);
        return;
    }
    // The cursor is stepped before the move, the reverse of addElement, so a paste never lands on
    // the copied element's own spot.
    advanceNextPosition();
    element->move(m_nextPosition);
    placeNewElement(element);
}

void TfrmMainDesigner::pasteAttributes()
{
    const std::optional<TComponent> record = copiedRecord();
    TAGraphicControl* first = firstSelected();
    // Only the first selected element is checked. Other selected elements of another class are
    // skipped below without a note.
    if (!record || !first || first->metaObject()->className() != record->className) {
        note(QStringLiteral("粘贴元件属性需要先复制同类元件"));
        return;
    }
    for (TAGraphicControl* element : selectedElements()) {
        if (element->metaObject()->className() != record->className) {
            continue;
        }
        // The element keeps its own position; the move after ApplyRecord puts it back wherever the
        // record placed it.
        const QPoint place = element->pos();
        QString error;
        if (!TSceneTemplate::ApplyRecord(*element, *record, &error)) {
            // A failure is reported, but the loop goes on with the remaining elements, and the
            // result is still committed.
            m_dialogs.Warn(QStringLiteral("粘贴元件属性失败：") + error);
        }
        element->move(place);
    }
    m_hook->UpdateHandles(true);
    m_inspector->RefreshValues();
    Commit();
}

void TfrmMainDesigner::restack(bool front)
{
    if (m_hook->Count() == 0) {
        note(QStringLiteral("没有选中的元件"));
        return;
    }
    // After the move, system buttons return on top and the background returns to the bottom,
    // whichever way the selection went.
    m_hook->BringToFrontOrBack(front);
    if (front) {
        m_scene->BringSystemButtonsToFront();
    } else {
        m_scene->SendBackgroundToBack();
    }
    m_hook->UpdateHandles(true);
    m_toolBar->raise();
    Commit();
}

void TfrmMainDesigner::toggleHidden()
{
    const QList<TAGraphicControl*> elements = selectedElements();
    if (elements.isEmpty()) {
        note(QStringLiteral("没有选中的元件"));
        return;
    }
    for (TAGraphicControl* element : elements) {
        // Each element flips on its own, so a mixed selection stays mixed, inverted.
        element->setUserVisible(!element->userVisible());
    }
    m_inspector->RefreshValues();
    Commit();
}

void TfrmMainDesigner::toggleLocked()
{
    const QList<TAGraphicControl*> elements = selectedElements();
    if (elements.isEmpty()) {
        note(QStringLiteral("没有选中的元件"));
        return;
    }
    for (TAGraphicControl* element : elements) {
        element->setLocked(!element->locked());
    }
    m_inspector->RefreshValues();
    Commit();
}

void TfrmMainDesigner::publishSelection()
{
    if (!m_inspector || !m_hook) {
        return;
    }
    QList<QObject*> components;
    QList<QObject*> system;
    if (m_scene) {
        // The inspector's list holds system elements first, then custom ones; system elements are
        // also passed separately.
        for (TAGraphicControl* element : m_scene->SystemElements()) {
            components << element;
            system << element;
        }
        for (TAGraphicControl* element : m_scene->CustomElements()) {
            components << element;
        }
    }
    m_inspector->SetComponents(components, system);
    QList<QObject*> objects;
    for (QWidget* control : m_hook->Selection()) {
        objects << control;
    }
    m_inspector->SetObjects(objects);
}

// --- saving, undo and the saved mark ------------------------------------------------

QByteArray TfrmMainDesigner::Snapshot() const
{
    return m_scene ? TSceneTemplate::Capture(*m_scene).Serialize() : QByteArray();
}

void TfrmMainDesigner::Commit()
{
    // Cleared first, so a deferred commit still queued in scheduleCommit finds nothing to do.
    m_commitPending = false;
    if (!m_scene) {
        return;
    }
    m_undo.Commit(Snapshot());
    updateModified();
}

void TfrmMainDesigner::scheduleCommit()
{
    // One edit of several selected elements reports each of them: one step.
    if (m_commitPending) {
        return;
    }
    m_commitPending = true;
    // The timer's context is this, so the callback is dropped if the designer goes first.
    QTimer::singleShot(0, this, [this]() {
        if (m_commitPending) {
            Commit();
        }
    });
}

void TfrmMainDesigner::updateModified()
{
    // The mark follows the bytes, not the edit count: undoing back to the saved state clears it
    // again.
    m_modified = m_scene && m_undo.current() != m_savedBytes;
    if (QToolButton* save = button(QStringLiteral("保存"))) {
        save->setEnabled(m_modified);
    }
    if (m_stateLabel) {
        m_stateLabel->setText(m_modified ? QStringLiteral("● 未保存") : QStringLiteral("已保存"));
    }
}

bool TfrmMainDesigner::Save()
{
    if (!m_scene) {
        return false;
    }
    // A pending edit is committed first, so the undo history includes what is written.
    if (m_commitPending) {
        Commit();
    }
    QString error;
    if (!m_scene->SaveTemplate(templateFile(), &error)) {
        m_dialogs.Warn(QStringLiteral("模板\"") + m_templateName + QStringLiteral("\"保存失败：") + error);
        return false;
    }
    m_saved = true;
    m_savedBytes = Snapshot();
    // The file holds exactly these bytes now.
    m_undo.Commit(m_savedBytes);
    updateModified();
    note(QStringLiteral("模板已保存"));
    return true;
}

bool TfrmMainDesigner::Exit()
{
    if (m_commitPending) {
        Commit();
    }
    if (m_modified) {
        // Yes saves, No leaves without saving, and Cancel keeps the designer open.
        switch (m_dialogs.AskSave(QStringLiteral("是否保存当前更改内容？"))) {
        case TSharedDialogs::TAskResult::Yes:
            // A failed save keeps the window open: the work is not lost.
            if (!Save()) {
                return false;
            }
            break;
        case TSharedDialogs::TAskResult::No:
            break;
        case TSharedDialogs::TAskResult::Cancel:
            return false;
        }
    }
    // Accepted when any save succeeded in this session, even if this exit discarded later changes.
    done(m_saved ? QDialog::Accepted : QDialog::Rejected);
    return true;
}

void TfrmMainDesigner::Undo()
{
    // A pending edit is committed first, so the undo takes back that edit and not the one before
    // it.
    if (m_commitPending) {
        Commit();
    }
    const std::optional<QByteArray> state = m_undo.Undo();
    if (!state) {
        note(QStringLiteral("没有可撤销的操作"));
        return;
    }
    restore(*state);
}

void TfrmMainDesigner::Redo()
{
    const std::optional<QByteArray> state = m_undo.Redo();
    if (!state) {
        note(QStringLiteral("没有可重做的操作"));
        return;
    }
    restore(*state);
}

// The selection is remembered by objectName, because the elements themselves are freed and rebuilt
// from the bytes.
void TfrmMainDesigner::restore(const QByteArray& state)
{
    QStringList selected;
    for (QWidget* control : m_hook->Selection()) {
        selected << control->objectName();
    }
    m_inspector->SetObjects({});
    // Unselected before FreeCustomElements, so the hook holds no pointers to the freed elements.
    m_hook->UnselectAll();

    TSceneTemplateFile file;
    QString error;
    // A parse failure does not stop the restore. Apply still runs, both results are combined, and
    // one warning follows.
    bool ok = file.Parse(state, &error);
    // Applied outside design mode, as a template load is, so the bytes of
    // the step come back exactly.
    TAGraphicControl::SetSceneDesignMode(m_scene->panel(), false);
    m_scene->setDesignMode(false);
    m_scene->FreeCustomElements();
    ok = TSceneTemplate::Apply(*m_scene, file, &error) && ok;
    m_scene->setDesignMode(true);
    TAGraphicControl::SetSceneDesignMode(m_scene->panel(), true);
    m_toolBar->raise();
    if (!ok) {
        m_dialogs.Warn(QStringLiteral("恢复设计内容失败：") + error);
    }
    // Elements whose names no longer exist in the restored state simply stay unselected.
    for (QWidget* control : m_hook->Controls()) {
        if (selected.contains(control->objectName())) {
            m_hook->Select(control);
        }
    }
    m_hook->UpdateHandles(true);
    publishSelection();
    updateModified();
}
