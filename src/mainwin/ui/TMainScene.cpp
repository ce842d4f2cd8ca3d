// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMainScene.h"

#include "core/TfrmPublic.h"
#include "core/db/TWinnerStore.h"
#include "core/ui/TSharedDialogs.h"
#include "draw/dialogs/TTaskDialogs.h"
#include "draw/task/IDrawCommands.h"
#include "draw/ui/TSceneEnvironment.h"
#include "draw/ui/TSceneForm.h"
#include "draw/ui/TSceneObject.h"
#include "mainwin/ui/IWinnerWindow.h"
#include "winners/report/TWinnersReport.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The help picture of a draw mode, full size above the main window.
void showHelpPicture(const QString& file, QWidget* owner)
{
    // Modal: exec blocks until the dialog closes. A file that cannot be read gives a null pixmap,
    // so the dialog shows only its Close button.
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("操作提示"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* picture = new QLabel(&dialog);
    picture->setPixmap(QPixmap(file));
    layout->addWidget(picture);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // Say it in Chinese whether or not Qt's translations could be loaded.
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
}

} // namespace

TMainScene::TMainScene(TfrmPublic& data, IAudioPlayer* player, QWidget* mainWindow)
    : m_data(data)
    , m_mainWindow(mainWindow)
{
    // The dialogs work on the data module's prize list and open over the main window.
    m_dialogs = std::make_unique<TTaskDialogs>(m_data.prizes(), mainWindow);
    // The environment refers to this object's clock, random source and current prize record, so
    // the scene must not outlive this object.
    const TSceneEnvironment env = TSceneEnvironment::fromDataModule(m_data, player, m_clock, m_random, &m_currentPrize);
    m_scene = std::make_unique<TSceneObject>(mainWindow, env);
    // From here on the scene sends its message, dialog and winner-window requests back through the
    // ISceneHost methods below.
    m_scene->setHost(this);
}

TMainScene::~TMainScene()
{
    // The scene is destroyed explicitly, while the clock, random source, prize record and dialogs
    // it refers to still exist.
    m_scene.reset();
}

QWidget* TMainScene::scenePanel() const
{
    return m_scene->panel();
}

void TMainScene::setHostForm(QWidget* form)
{
    m_scene->setHostForm(form);
}

void TMainScene::LoadScene()
{
    m_scene->LoadScene();
}

void TMainScene::ApplyAppearance(bool reload)
{
    m_scene->ApplyAppearance(reload);
}

void TMainScene::SwitchTemplate(const QString& name)
{
    // setTemplateName alone only records the name; the reload with ApplyAppearance(true) is what
    // shows it.
    m_scene->setTemplateName(name);
    m_scene->ApplyAppearance(true);
}

void TMainScene::SwitchBackground(const QString& file)
{
    m_scene->setBackgroundPictureName(file);
    m_scene->ApplyAppearance(true);
}

QString TMainScene::templateName() const
{
    return m_scene->templateName();
}

void TMainScene::setTemplateName(const QString& name)
{
    m_scene->setTemplateName(name);
}

void TMainScene::setBackgroundPictureName(const QString& name)
{
    m_scene->setBackgroundPictureName(name);
}

bool TMainScene::active() const
{
    // Reads the scene form's state, so the scene must already have a form.
    return m_scene->sceneForm()->active();
}

void TMainScene::PrintLastWinners()
{
    // With no open database there is nothing to print, and the operator is not told.
    if (!m_data.databaseOpen()) {
        return;
    }
    const TWinnerStore winners(*m_data.database());
    TPrintOutcome outcome;
    QString error;
    // On failure the error goes through showMessage as a warning; on success a non-empty outcome
    // message is shown as information.
    if (!TWinnersReport::PrintLastWinners(winners, m_data.settings(), m_data.paths().AppPath, &outcome, &error)) {
        showMessage(error);
    } else if (!outcome.Message.isEmpty()) {
        if (m_showMessageHook) {
            m_showMessageHook(outcome.Message);
        } else {
            TSharedDialogs::ShowMsg(outcome.Message, QMessageBox::Information, m_mainWindow);
        }
    }
}

IDrawCommands& TMainScene::draw()
{
    return m_scene->commands();
}

void TMainScene::RefreshPrize()
{
    m_scene->commands().RefreshPrize();
    // A winner list on screen shows the new looks and prizes at once.
    if (m_winnerWindow && m_winnerWindow->winnersShowing()) {
        m_winnerWindow->ReloadSettings();
    }
}

void TMainScene::UpdateCustomVisibility()
{
    m_scene->UpdateCustomVisibility();
}

void TMainScene::setWinnerWindow(IWinnerWindow* window)
{
    m_winnerWindow = window;
}

void TMainScene::setDrawButtonsHandler(std::function<void(bool)> handler)
{
    m_drawButtons = std::move(handler);
}

void TMainScene::setBackdropPictureHandler(std::function<void(const QString&)> handler)
{
    m_backdrop = std::move(handler);
}

void TMainScene::setMessageHooks(TShowMessage showMessage, TConfirmQuestion confirm)
{
    // An empty function leaves the current hook in place, so this call can install hooks but never
    // remove them.
    if (showMessage) {
        m_showMessageHook = std::move(showMessage);
    }
    if (confirm) {
        m_confirmHook = std::move(confirm);
    }
}

void TMainScene::showMessage(const QString& text)
{
    if (m_showMessageHook) {
        m_showMessageHook(text);
        return;
    }
    TSharedDialogs::ShowMsg(text, QMessageBox::Warning, m_mainWindow);
}

bool TMainScene::confirm(const QString& text)
{
    if (m_confirmHook) {
        return m_confirmHook(text);
    }
    // Without a hook the question appears as a warning box over the main window.
    return TSharedDialogs::ConfirmMsg(text, QMessageBox::Warning, m_mainWindow);
}

bool TMainScene::askSampleData()
{
    // When a confirm hook is set it gets this tip, and its answer stands for choosing the sample
    // data; the help pictures are then out of reach.
    const QString tip = QStringLiteral("当前奖项参数尚未设置，您可以选择以下操作：");
    if (m_confirmHook) {
        return m_confirmHook(tip);
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("操作提示"), tip, QMessageBox::NoButton, m_mainWindow);
    QPushButton* sample = box.addButton(QStringLiteral("生成抽奖演示数据"), QMessageBox::AcceptRole);
    QPushButton* textHelp = box.addButton(QStringLiteral("查看文字抽奖说明"), QMessageBox::HelpRole);
    QPushButton* pictureHelp = box.addButton(QStringLiteral("查看照片抽奖说明"), QMessageBox::HelpRole);
    box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(sample);
    box.exec();
    // The file names are appended directly, so SystemMediaPath must end with a separator.
    const QString systemMedia = m_data.paths().SystemMediaPath;
    if (box.clickedButton() == textHelp) {
        showHelpPicture(systemMedia + QStringLiteral("Help_TextMode.png"), m_mainWindow);
    } else if (box.clickedButton() == pictureHelp) {
        showHelpPicture(systemMedia + QStringLiteral("Help_PictureMode.png"), m_mainWindow);
    }
    // True only for the sample button. After a help picture closes, and on cancel, the result is
    // false.
    return box.clickedButton() == sample;
}

int TMainScene::runRestartDialog()
{
    return m_dialogs->runRestartDialog();
}

bool TMainScene::runAddedLotteryDialog(TAddedLotteryChoice* choice)
{
    return m_dialogs->runAddedLotteryDialog(choice);
}

bool TMainScene::runUndoDialog(const QList<TBatchWinner>& rows)
{
    return m_dialogs->runUndoDialog(rows);
}

void TMainScene::showWinnerWindow()
{
    // Nothing happens when no winner window is attached or its widget no longer exists.
    if (!m_winnerWindow || !m_winnerWindow->widget()) {
        return;
    }
    QWidget* panel = m_scene->panel();
    QWidget* host = m_scene->hostForm();
    // The winner window is a child of whichever window shows the scene.
    if (host && m_winnerWindow->widget()->parentWidget() != host) {
        m_winnerWindow->widget()->setParent(host);
    }
    // The winner list is placed over the scene panel's geometry, or gets an empty rectangle when
    // there is no panel.
    m_winnerWindow->ShowWinnerList(panel ? panel->geometry() : QRect());
    // The winner window's state has changed, so the scene reworks which of its custom parts show.
    m_scene->UpdateCustomVisibility();
}

void TMainScene::closeWinnerWindow()
{
    // Closing is skipped when the list is not showing, which also spares the visibility update.
    if (m_winnerWindow && m_winnerWindow->winnersShowing()) {
        m_winnerWindow->CloseWinnerList();
        m_scene->UpdateCustomVisibility();
    }
}

bool TMainScene::winnerWindowVisible() const
{
    return m_winnerWindow && m_winnerWindow->winnersShowing();
}

void TMainScene::setDrawButtonsVisible(bool visible)
{
    // Both handlers are optional; when one is unset, the call does nothing.
    if (m_drawButtons) {
        m_drawButtons(visible);
    }
}

void TMainScene::setBackdropPicture(const QString& fileName)
{
    if (m_backdrop) {
        m_backdrop(fileName);
    }
}
