// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "TestConfig.h"

#include <QApplication>
#include <QDir>
#include <QTest>

TRecordingScene::TRecordingScene(QWidget* hostForm)
    : host(hostForm)
{
    // The panel is what the main window reaches through scenePanel(). It starts as a child of the
    // host form.
    m_panel = new QWidget(hostForm);
    m_panel->setObjectName(QStringLiteral("ScenePanel"));
}

TRecordingScene::~TRecordingScene()
{
    delete m_panel;
}

void TRecordingScene::setHostForm(QWidget* form)
{
    host = form;
    // setParent hides a widget, so show() is needed after the move. The panel is also stretched to
    // cover the new form.
    m_panel->setParent(form);
    m_panel->setGeometry(0, 0, form->width(), form->height());
    m_panel->show();
}

void TRecordingScene::ApplyAppearance(bool reload)
{
    calls << QStringLiteral("ApplyAppearance %1").arg(reload);
}

bool TRecordingScene::OpenCurrentTask()
{
    calls << QStringLiteral("OpenCurrentTask");
    // Marking the task active makes active() true and State() report dsReady. The handler, if the
    // main window installed one through setDrawButtonsHandler, shows the bar's draw buttons.
    isActive = true;
    if (drawButtons) {
        drawButtons(true);
    }
    return true;
}

void TRecordingScene::CloseTask()
{
    calls << QStringLiteral("CloseTask");
    // Clearing the flag makes a later Esc find no task to close.
    isActive = false;
    if (drawButtons) {
        drawButtons(false);
    }
}

QStringList TRecordingScene::taskCalls() const
{
    QStringList result;
    for (const QString& call : calls) {
        // Drops the calls the main window makes on its own for layout, appearance and timer ticks,
        // so tests compare only what keys and menus triggered.
        if (call != u"LoadScene" && !call.startsWith(u"ApplyAppearance") && call != u"CheckAutoStop") {
            result << call;
        }
    }
    return result;
}

void TRecordingWinnerWindow::CloseWinnerList()
{
    calls << QStringLiteral("CloseWinnerList");
    // Clearing the flag lets the next Esc fall through to the task instead of closing the list
    // again.
    showing = false;
}

void MainWindowFixture::SetUp()
{
    if (!QDir(QStringLiteral(CORVALA_RUN_DIR) + QStringLiteral("/Skins/Default")).exists()) {
        // GTEST_SKIP in SetUp ends the test early without failing it.
        GTEST_SKIP() << "the run folder " CORVALA_RUN_DIR " has no skins; build corvala_media first";
    }
    // The run folder gives the pictures; the data module never starts, so
    // nothing is written there.
    data = std::make_unique<TfrmPublic>(QStringLiteral(CORVALA_RUN_DIR));
    player = std::make_unique<TSilentAudioPlayer>();
    // The result is not checked here; the missing-device test builds its own player whose
    // Initialize fails.
    player->Initialize();
}

void MainWindowFixture::TearDown()
{
    // The window goes first because it was built over *data and the player pointer.
    window.reset();
    player.reset();
    data.reset();
}

void MainWindowFixture::createWindow()
{
    // The window owns the scene the factory returns. The fixture keeps only a raw pointer, valid
    // until window is reset.
    window = std::make_unique<TfrmMain>(*data, player.get(), [this](QWidget* host) {
        auto made = std::make_unique<TRecordingScene>(host);
        scene = made.get();
        return made;
    });
    // Information texts are recorded. Questions are recorded and answered with whatever answer
    // holds at the time they are asked.
    window->SetMessageHooks([this](const QString& text) { messages << text; },
                            [this](const QString& text) {
                                questions << text;
                                return answer;
                            });
    window->SetWinnerWindow(&winners);
    window->resize(1280, 720);
    window->show();
    // Key and mouse tests need the window mapped before events are sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void MainWindowFixture::pressKey(int key, Qt::KeyboardModifiers modifiers, QWidget* target)
{
    QWidget* receiver = target ? target : window.get();
    // Both a press and a release are sent. The Esc tests show that a release alone, without its
    // press, does not act.
    QTest::keyPress(receiver, Qt::Key(key), modifiers);
    QTest::keyRelease(receiver, Qt::Key(key), modifiers);
}
