// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/ui/TfrmMarqueeWinner.h"

#include "audio/IAudioPlayer.h"
#include "core/TfrmPublic.h"
#include "core/ui/TWaitCursor.h"
#include "mainwin/ui/TMarqueeSections.h"
#include "render/ColorRules.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>

#include <algorithm>

namespace {

// The WinnerMusic value that stands for "no music"; PlayWinnerMusic compares the setting against
// it.
const QString& disabledSound()
{
    static const QString text = QStringLiteral("[禁用]");
    return text;
}

} // namespace

// The window starts hidden and only appears through ShowWinnerList. Strong focus lets it receive
// the key releases that keyReleaseEvent forwards. The filter on the host lets it follow the host's
// resizes and new children. ReadSettings runs here so the list has its look before the first show.
TfrmMarqueeWinner::TfrmMarqueeWinner(TfrmPublic& dataModule, QWidget* host, IAudioPlayer* player)
    : QWidget(host)
    , m_data(dataModule)
    , m_host(host)
    , m_player(player)
{
    setObjectName(QStringLiteral("frmMarqueeWinner"));
    hide();
    setFocusPolicy(Qt::StrongFocus);
    m_tmrScroll.setInterval(kScrollInterval);
    // At a 10 ms interval a precise timer keeps the ticks, and so the scroll speed, steady.
    m_tmrScroll.setTimerType(Qt::PreciseTimer);
    connect(&m_tmrScroll, &QTimer::timeout, this, &TfrmMarqueeWinner::tmrScrollTimer);
    if (host) {
        host->installEventFilter(this);
    }
    ReadSettings();
}

// m_host is a QPointer, so the filter is removed only while the host still exists.
TfrmMarqueeWinner::~TfrmMarqueeWinner()
{
    m_tmrScroll.stop();
    if (m_host) {
        m_host->removeEventFilter(this);
    }
}

void TfrmMarqueeWinner::ReadSettings()
{
    m_list.setLook(TMarqueeLook::FromSettings(m_data.settings(), m_data.paths().CustomMediaPath));
}

// Example: area 1000x800, WinnerListWidthR 50, WinnerListHeightR 25, WinnerListX 10, WinnerListY
// -20 gives w=500, h=200, left=(1000-500)/2+0+10=260, top=(800-200)/2+0-20=280. Width and height
// never drop below 1 pixel.
QRect TfrmMarqueeWinner::BoundsFor(const QRect& sceneArea) const
{
    QRect area = sceneArea;
    if (area.isEmpty() && m_host) {
        area = m_host->rect();
    }
    const TSystemSettings& s = m_data.settings();
    const int w = std::max(qRound(area.width() * s.WinnerListWidthR / 100.0), 1);
    const int h = std::max(qRound(area.height() * s.WinnerListHeightR / 100.0), 1);
    const int left = (area.width() - w) / 2 + area.x() + s.WinnerListX;
    const int top = (area.height() - h) / 2 + area.y() + s.WinnerListY;
    return QRect(left, top, w, h);
}

void TfrmMarqueeWinner::ApplyBounds()
{
    setGeometry(BoundsFor(m_sceneArea));
}

// The list picture is built at the window's current size, so the caller must set the bounds first.
// On any failure, including a missing database, the old picture is cleared and the reason goes
// both to error and to the failed signal.
bool TfrmMarqueeWinner::Rebuild(QString* error)
{
    TWaitCursor wait;
    QList<TMarqueeItem> sections;
    QString message;
    const TLotteryDatabase* db = m_data.database();
    if (!db) {
        message = QStringLiteral("数据库未打开。");
    } else if (TMarqueeSections::Load(*db, m_data.prizes(), m_data.settings(), &sections, &message)) {
        m_list.Build(sections, width(), height());
        update();
        return true;
    }
    m_list.Clear();
    if (error) {
        *error = message;
    }
    Q_EMIT failed(message);
    return false;
}

bool TfrmMarqueeWinner::ShowWinnerList(const QRect& sceneArea, QString* error)
{
    m_sceneArea = sceneArea;
    ReadSettings();
    m_scrollOffset = 0;
    m_haltedAtTop = false;
    // m_building stops resizeEvent from rebuilding while ApplyBounds resizes, so the list is built
    // only once, by the Rebuild below.
    m_building = true;
    ApplyBounds();
    m_building = false;
    if (!Rebuild(error)) {
        // On the first show the window is still hidden here, so CloseWinnerList returns at once
        // and emits nothing.
        CloseWinnerList();
        return false;
    }
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    m_tmrScroll.start();
    PlayWinnerMusic();
    Q_EMIT winnerListShown();
    return true;
}

// The early return when hidden makes winnerListClosed fire at most once per show. The player is
// stopped even if something other than the winner music is playing.
void TfrmMarqueeWinner::CloseWinnerList()
{
    if (isHidden()) {
        return;
    }
    m_tmrScroll.stop();
    m_dragging = false;
    hide();
    m_list.Clear();
    if (m_player) {
        m_player->Stop();
    }
    Q_EMIT winnerListClosed();
}

// Unlike ShowWinnerList, this keeps m_scrollOffset, so the rebuilt list resumes where it was.
void TfrmMarqueeWinner::ReloadSettings()
{
    ReadSettings();
    if (isHidden()) {
        return;
    }
    m_building = true;
    ApplyBounds();
    m_building = false;
    if (!Rebuild(nullptr)) {
        CloseWinnerList();
    }
}

void TfrmMarqueeWinner::PlayWinnerMusic()
{
    const QString& name = m_data.settings().WinnerMusic;
    if (!m_player || name.isEmpty() || name == disabledSound()) {
        return;
    }
    // Whatever plays gives way inside Play; a missing file plays nothing.
    m_player->Play(m_data.paths().MusicPath + name, true);
}

// Example: at offset 15, not halted, the key is refused and returns false; at offset 25 it stops
// or restarts the timer. A halt at the top always counts, whatever the offset, and resuming clears
// it so the halt test below can't fire again in the same pass.
bool TfrmMarqueeWinner::PauseWinners()
{
    if (isHidden() || (m_scrollOffset <= kPauseThreshold && !m_haltedAtTop)) {
        return false;
    }
    m_haltedAtTop = false;
    if (m_tmrScroll.isActive()) {
        m_tmrScroll.stop();
    } else {
        m_tmrScroll.start();
    }
    return true;
}

void TfrmMarqueeWinner::tmrScrollTimer()
{
    if (isHidden()) {
        m_tmrScroll.stop();
        return;
    }
    const TSystemSettings& s = m_data.settings();
    // The roll step is clamped to 1..kMaxRollStep, so a setting of 0 still moves 1 pixel and 250
    // moves 100.
    const int step = std::clamp(int(s.WinnerListRollStep), 1, kMaxRollStep);
    const int windowHeight = height();
    m_scrollOffset += step;
    update();

    // The list's top has reached the window's top.
    if (s.WinnerListTopSotp && windowHeight - step <= m_scrollOffset && m_scrollOffset < windowHeight) {
        // With a 300-pixel window and step 5, this fires at the one tick where the offset lands in
        // 295..299. After a resume the offset passes 300, so it halts only once per pass.
        m_tmrScroll.stop();
        m_haltedAtTop = true;
    }
    // Example: a 1000-pixel list in a 300-pixel window ends at offset 700. WinnerListMode 1
    // closes, 2 closes and asks for the task, and any other value starts over from the top.
    if (m_scrollOffset >= m_list.height() - windowHeight) {
        switch (s.WinnerListMode) {
        case 1:
            CloseWinnerList();
            break;
        case 2:
            CloseWinnerList();
            Q_EMIT returnToTaskRequested();
            break;
        default:
            m_scrollOffset = 0;
            break;
        }
    }
}

void TfrmMarqueeWinner::RenderFrame(QPainter& painter) const
{
    const TMarqueeLook& look = m_list.look();
    // The tint is skipped at offset 0, so before the first tick only the list shows over the
    // scene.
    if (m_scrollOffset > 0 && look.BackAlpha > 0) {
        painter.fillRect(rect(), ToQColor(look.BackAlpha, look.BackColor));
    }
    m_list.picture().drawPart(painter, 0, m_scrollOffset, height());
}

void TfrmMarqueeWinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    RenderFrame(painter);
}

void TfrmMarqueeWinner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize made outside ShowWinnerList and ReloadSettings, such as one from the host filter,
    // rebuilds the picture at the new size. If that rebuild fails, the window closes.
    if (!isHidden() && !m_building && !Rebuild(nullptr)) {
        CloseWinnerList();
    }
}

bool TfrmMarqueeWinner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && !isHidden()) {
        switch (event->type()) {
        case QEvent::Resize:
            // ApplyBounds resizes the window, and resizeEvent then rebuilds the list because
            // m_building is false here.
            ApplyBounds();
            break;
        case QEvent::ChildAdded:
            // Elements added to the scene later must not cover the list.
            if (static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
                raise();
            }
            break;
        default:
            break;
        }
    }
    // The event is only observed, never consumed, so the host still handles it.
    return QWidget::eventFilter(watched, event);
}

void TfrmMarqueeWinner::changeEvent(QEvent* event)
{
    // The scene may move the window onto another host; follow it there.
    if (event->type() == QEvent::ParentChange && parentWidget() != m_host) {
        if (m_host) {
            m_host->removeEventFilter(this);
        }
        // The filter moves to the new parent, so the old host's resizes no longer reposition the
        // window.
        m_host = parentWidget();
        if (m_host) {
            m_host->installEventFilter(this);
        }
    }
    QWidget::changeEvent(event);
}

void TfrmMarqueeWinner::keyReleaseEvent(QKeyEvent* event)
{
    // Keys are accepted here only while a receiver is connected; otherwise the default handling
    // lets them reach the host.
    if (isSignalConnected(QMetaMethod::fromSignal(&TfrmMarqueeWinner::keyReleased))) {
        Q_EMIT keyReleased(event);
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TfrmMarqueeWinner::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Global positions are used because the window moves under the cursor while dragging,
        // which would skew local coordinates. pos() is in parent coordinates, matching move().
        m_dragStartGlobal = event->globalPosition().toPoint();
        m_dragStartPos = pos();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TfrmMarqueeWinner::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(m_dragStartPos + event->globalPosition().toPoint() - m_dragStartGlobal);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TfrmMarqueeWinner::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
