// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/ui/TSceneForm.h"

#include "audio/IAudioPlayer.h"
#include "core/db/TWinnerStore.h"
#include "core/settings/TSystemSettings.h"
#include "draw/TCurrentPrize.h"
#include "draw/task/TDrawTask.h"
#include "draw/ui/ISceneHost.h"
#include "render/EffectText.h"
#include "render/TAEffect.h"
#include "render/TFont.h"
#include "render/ui/TAButton.h"
#include "render/ui/TATextControl.h"
#include "render/ui/TBImage.h"
#include "render/ui/TBLabel.h"
#include "render/ui/list/TATextImageList.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>
#include <QtDebug>

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kRed = 0x0000FF;

// Font face names: kHeiTi is used for captions and buttons, kSongTi for the list's default font.
const QString kHeiTi = QStringLiteral("黑体");
const QString kSongTi = QStringLiteral("宋体");

// style is a set of TFont style flags, such as fsBold, or 0 for plain.
TFont makeFont(const QString& face, int points, TColor color, int style)
{
    TFont font;
    font.setName(face);
    font.setSize(points);
    font.setColor(color);
    font.setStyle(style);
    return font;
}

// The scene's own record when the environment brings none, so a preview
// scene never writes through a null pointer.
TCurrentPrize& fallbackCurrentPrize()
{
    // A function-local static: every scene without a record shares this one, which is created on
    // first use.
    static TCurrentPrize record;
    return record;
}

} // namespace

TSceneForm::TSceneForm(QWidget* panel, const TSceneEnvironment& env, ISceneHost* host, QObject* parent)
    : TCustomSceneForm(parent)
    , m_env(env)
    , m_host(host)
    , m_panel(panel)
{
    // Checked only in debug builds; later code dereferences both pointers without testing them.
    Q_ASSERT(panel && host);
    m_rollingTimer.setTimerType(Qt::PreciseTimer);
    m_rollingTimer.setInterval(settings().RollingInterval());
    // The task is looked up on every tick, so ticks arriving while no task exists do nothing.
    connect(&m_rollingTimer, &QTimer::timeout, this, [this] {
        if (m_task) {
            m_task->RollTick();
        }
    });
    // Runs after the timer is set up. Every element is parented to the panel, which owns it.
    createElements(panel);
}

TSceneForm::~TSceneForm()
{
    while (m_waitDepth > 0) {
        endWait();
    }
}

void TSceneForm::createElements(QWidget* panel)
{
    // objectName gives the Latin name by which elements are found by name; cName takes the second,
    // display name.
    auto named = [](TAGraphicControl* element, const char* name, const QString& cName) {
        element->setObjectName(QString::fromLatin1(name));
        element->setCName(cName);
    };
    m_formImage = new TBImage(panel);
    named(m_formImage, "FormImage", QStringLiteral("抽奖窗体"));
    m_labelTitle = new TBLabel(panel);
    named(m_labelTitle, "LabelTitle", QStringLiteral("抽奖标题"));
    m_closeButton = new TAButton(panel);
    named(m_closeButton, "CloseButton", QStringLiteral("关闭按钮"));
    // Goes through CloseTask, which hands the close to the draw task when there is one.
    connect(m_closeButton, &TAButton::OnClick, this, [this] { CloseTask(); });
    m_prizeImage = new TBImage(panel);
    named(m_prizeImage, "PrizeImage", QStringLiteral("奖品图片"));
    // Fixed box with proportional stretching, so Layout's square decides the picture's size.
    m_prizeImage->setProportional(true);
    m_prizeImage->setStretch(true);
    m_prizeImage->setAutoSize(false);
    m_prizeName = new TBLabel(panel);
    named(m_prizeName, "PrizeName", QStringLiteral("奖品名称"));
    // Grows with its text; limitPrizeNameWidth caps how wide it may grow.
    m_prizeName->setAutoSize(true);
    m_lotteryTips = new TBLabel(panel);
    named(m_lotteryTips, "LotteryTips", QStringLiteral("抽奖提示"));
    m_operatTips = new TBLabel(panel);
    named(m_operatTips, "OperatTips", QStringLiteral("操作提示"));
    m_textImageList = new TATextImageList(panel);
    named(m_textImageList, "TextImageList", QStringLiteral("抽奖文字图片显示区域"));
    m_mainButton = new TAButton(panel);
    named(m_mainButton, "MainButton", QStringLiteral("抽奖按钮"));
    connect(m_mainButton, &TAButton::OnClick, this, [this] {
        if (m_task) {
            m_task->MainButtonClick();
        }
    });
    // The list reads settings through this pointer, which may be the static defaults from
    // settings().
    m_textImageList->setSettings(&settings());
    // Images are skipped by qobject_cast. Every text element resolves its placeholders through
    // placeholderValue().
    for (TAGraphicControl* element : SystemElements()) {
        if (auto* text = qobject_cast<TATextControl*>(element)) {
            text->setPlaceholderSource(this);
        }
    }
    // raise() puts the title above every sibling existing at this point, the frame image included.
    m_labelTitle->raise();
    // Long titles and names shrink, then wrap, inside their boxes: on stage
    // every character of a prize name is read.
    for (TBLabel* label : {m_labelTitle, m_prizeName, m_lotteryTips, m_operatTips}) {
        label->setFitText(true);
    }
}

void TSceneForm::limitPrizeNameWidth()
{
    // The prize name auto-sizes; it may reach the list (beside it) or the
    // frame's inner edge, never beyond onto the dark display area.
    const QRect list = m_normalListRect;
    const QRect frame = m_formImage->geometry();
    const int x = m_prizeName->x();
    // Example: a name at x 190 with the list starting at 693 may reach 683, giving a width of 493.
    // A name not left of the list, or a list that is not yet valid, uses the frame's right edge
    // minus 20.
    const int right = x < list.left() && list.isValid() ? list.left() - 10 : frame.x() + frame.width() - 20;
    // Never below 1, even when the name already starts past its limit.
    m_prizeName->setMaxAutoWidth(qMax(right - x, 1));
}

const TSystemSettings& TSceneForm::settings() const
{
    // Without settings, a static default-constructed instance is shared by all scenes.
    if (m_env.draw.settings) {
        return *m_env.draw.settings;
    }
    static const TSystemSettings defaults;
    return defaults;
}

const TPrizes* TSceneForm::prizes() const
{
    return m_env.draw.prizes;
}

const TPrize* TSceneForm::currentPrizeEntry() const
{
    const TPrizes* list = prizes();
    // Without a task, index 0 (the first prize) is used; an out-of-range index or a missing list
    // yields null.
    const int index = m_task ? m_task->PrizeIndex() : 0;
    if (!list || index < 0 || index >= list->size()) {
        return nullptr;
    }
    return &list->at(index);
}

TCurrentPrize& TSceneForm::currentPrize() const
{
    // Priority order: the task's record, then the environment's, then the shared fallback.
    if (m_task) {
        return m_task->currentPrize();
    }
    if (m_env.draw.currentPrize) {
        return *m_env.draw.currentPrize;
    }
    return fallbackCurrentPrize();
}

QString TSceneForm::placeholderValue(const QString& name) const
{
    return PlaceholderValueOf(currentPrize(), settings(), name);
}

TDrawState TSceneForm::state() const
{
    // Without a task the scene is always reported as ready.
    return m_task ? m_task->State() : dsReady;
}

QString TSceneForm::skinFile(const QString& fileName) const
{
    // Without a skin lookup, the control's own skin picture lookup is used.
    return m_env.skinFile ? m_env.skinFile(fileName) : TAGraphicControl::SkinPictureFile(fileName);
}

bool TSceneForm::shownByRule(int hideDigit) const
{
    // Requires the form to be active and the element's position not to be set in HideSceneObjects.
    return m_active && !settings().SceneObjectHidden(hideDigit);
}

void TSceneForm::setShownByRule(TAGraphicControl* element, int hideDigit)
{
    element->setVisible(shownByRule(hideDigit));
}

TFont TSceneForm::listFont(const QString& fontText, int size) const
{
    // Starts from these defaults. A failed parse only logs a warning and returns whatever
    // StringToFont left in the font.
    TFont font = makeFont(kSongTi, kListFontSize, kWhite, 0);
    QString error;
    if (!StringToFont(fontText, font, &error)) {
        qWarning().noquote() << "TextListFont:" << error;
    }
    // A size of 0 or less keeps the parsed size; for example, a prize FontSize of 36 overrides it.
    if (size > 0) {
        font.setSize(size);
    }
    return font;
}

// --- the five operations -------------------------------------------------

void TSceneForm::setActive(bool active)
{
    // The close button and the list follow active alone, since they have no hide position. The
    // rolling timer stops both when activating and when deactivating.
    m_active = active;
    setShownByRule(m_formImage, kHideFormImage);
    setShownByRule(m_labelTitle, kHideLabelTitle);
    m_closeButton->setVisible(active);
    m_rollingTimer.stop();
    m_textImageList->setVisible(active);
    setShownByRule(m_prizeImage, kHidePrizeImage);
    setShownByRule(m_prizeName, kHidePrizeName);
    setShownByRule(m_lotteryTips, kHideLotteryTips);
    setShownByRule(m_operatTips, kHideOperatTips);
    setShownByRule(m_mainButton, kHideMainButton);
}

void TSceneForm::Layout()
{
    // Example at 1920 x 1080: the frame is (160, 150, 1600, 870), and the close button sits at 160
    // + 1600 − (64 + 32) = 1664, at a fixed y of 164.
    m_frame = SceneGeometry::FrameOf(m_panel->size());
    const int left = m_frame.Left;
    const int width = m_frame.Width;
    m_formImage->setGeometry(m_frame.rect());
    m_closeButton->setGeometry(left + width - (width / 25 + 32), 164, 46, 44);
    // Raised above the frame so its picture is not drawn under the frame's.
    m_closeButton->raise();
    // The frame picture is stretched: the title follows its title bar.
    m_labelTitle->setGeometry(SceneGeometry::TitleRect(m_frame, m_closeButton->x()));

    const QRect frame = m_formImage->geometry();
    const int listLeft = frame.x() + width / 3;
    const int listTop = frame.y() + 65;
    const int listRight = frame.x() + frame.width() - 20;
    const int listBottom = frame.y() + frame.height() - 90;
    // At 1920 x 1080 the list runs from (693, 215) to (1740, 930).
    m_textImageList->setGeometry(listLeft, listTop, listRight - listLeft, listBottom - listTop);
    // Remembered so applyListArea can widen from it and return to it, and frameListSurface can cut
    // the frame under it.
    m_normalListRect = m_textImageList->geometry();

    // Below the title, and never above the list's top: a list widened over
    // the prize column covers the name, whatever the screen's size.
    m_prizeName->move(left + 30, qMax(m_labelTitle->y() + m_labelTitle->height() + 15, listTop));
    // Must come after the list is placed, since it reads m_normalListRect.
    limitPrizeNameWidth();
    // On a small screen the tip lines stop short of the main button and the
    // prize picture stays in the prize column, above the tip lines.
    const int buttonLeft = left + width - 190;
    // At 1920 x 1080, buttonLeft is 1570 and 1570 − 10 − 190 = 1370, which is capped to 600.
    const int tipsWidth = qBound(1, buttonLeft - 10 - (left + 30), 600);
    m_lotteryTips->setGeometry(left + 30, listBottom + 5, tipsWidth, 29);
    m_operatTips->setGeometry(left + 30, m_lotteryTips->y() + m_lotteryTips->height(), tipsWidth, 29);
    // At 1920 x 1080, min(693 − 180, 930 − 300) = 513 is capped to 256.
    const int pictureSide = qBound(1, qMin(listLeft - (left + 20), listBottom - 300), 256);
    m_prizeImage->setGeometry(left + 20, 300, pictureSide, pictureSide);
    // FrameOf keeps Top at kTop, so this places the button 75 above the frame's bottom: y 945 for
    // a 1080-high panel.
    m_mainButton->setGeometry(buttonLeft, SceneGeometry::TFrame::kTop + m_frame.Height - 75, 151, 49);
}

void TSceneForm::ApplySkin()
{
    const TSystemSettings& s = settings();
    // The hue byte: a negative setting wraps like the stored byte does.
    const auto hue = quint8(s.ThemeSkinHue);

    setShownByRule(m_formImage, kHideFormImage);
    m_formImage->setStretch(true);
    m_formImage->setHue(hue);
    const QString formFile = skinFile(QStringLiteral("form.png"));
    m_formImage->setPictureName(formFile);
    m_framePicture = formFile;
    const QString wideFile = skinFile(QStringLiteral("formwide.png"));
    // An empty string marks a skin with no wide frame; applyWidenedLook checks for it.
    m_wideFramePicture = QFileInfo(wideFile).isFile() ? wideFile : QString();

    m_labelTitle->setTextFont(makeFont(kHeiTi, 25, kWhite, fsBold));

    // Without a shown frame picture, the normal and pressed close pictures are empty; only the
    // hover picture is still set.
    const bool framed = QFileInfo(formFile).isFile() && !s.SceneObjectHidden(kHideFormImage);
    const QString closeNormal = framed ? skinFile(QStringLiteral("CloseButton1.png")) : QString();
    m_closeButton->setNormalFile(closeNormal);
    m_closeButton->setHoverFile(skinFile(QStringLiteral("CloseButton2.png")));
    m_closeButton->setDownFile(closeNormal);

    m_prizeName->setTextFont(makeFont(kHeiTi, 24, kBlack, fsBold));

    m_lotteryTips->setTextFont(makeFont(kHeiTi, 18, kWhite, fsBold));
    m_lotteryTips->setAlignment(taLeftJustify);
    m_lotteryTips->setFillColor(kRed);
    m_lotteryTips->setStratAlpha(40);
    m_lotteryTips->setEndAlpha(0);

    // The operation tips keep TFont's default colour.
    m_operatTips->setTextFont(makeFont(kHeiTi, 18, TFont().color(), fsBold));
    m_operatTips->setAlignment(taLeftJustify);
    m_operatTips->setFillColor(kWhite);
    m_operatTips->setStratAlpha(40);
    m_operatTips->setEndAlpha(0);

    m_mainButton->setTextFont(makeFont(kHeiTi, 20, kWhite, 0));
    m_mainButton->setHue(hue);
    m_mainButton->setNormalFile(skinFile(QStringLiteral("Button1.png")));
    m_mainButton->setHoverFile(skinFile(QStringLiteral("Button2.png")));
    m_mainButton->setDownFile(skinFile(QStringLiteral("Button3.png")));

    TATextImageList* list = m_textImageList;
    int prizeFontSize = 0;
    // In design mode the list ignores the current prize's font size.
    if (!m_designMode) {
        if (const TPrize* prize = currentPrizeEntry(); prize && prize->FontSize > 0) {
            prizeFontSize = prize->FontSize;
        }
    }
    list->setTextFont(listFont(s.TextListFont, prizeFontSize));
    TAEffect effect;
    QString error;
    if (!StringToEffect(effect, s.TextListEffect, &error)) {
        qWarning().noquote() << "TextListEffect:" << error;
    }
    list->setEffect(effect);
    list->setCellAlpha(s.TextListAlpha);
    list->setCellColor(s.TextListColor);
    list->setSpacing(s.TextListSpacing);
    list->setCaptionVisible(s.CaptionVisible);
    list->setPictureMode(s.LotteryDispMode == 1);
    list->setTextAlignment(AlignmentFromSetting(s.TextListAlign));
    list->setTextLayout(LayoutFromSetting(s.TextListLayout));
    list->setTextOffsetX(s.TextListOffsetX);
    list->setTextOffsetY(s.TextListOffsetY);

    // The interval is re-read here as well as in the constructor, so a changed rolling setting
    // takes effect on the next skin application.
    m_rollingTimer.setInterval(s.RollingInterval());

    // Rebuilt on every skin application. Failure is only logged here, whereas RefreshWinnerTexts
    // shows it to the user.
    if (!BuildWinnerTexts(&error)) {
        qWarning().noquote() << "winner texts:" << error;
    }

    // While rolling, the prize name and picture keep whatever visibility applyListArea gave them,
    // since the widened list may hide them.
    if (state() != dsRolling) {
        setShownByRule(m_prizeName, kHidePrizeName);
        setShownByRule(m_prizeImage, kHidePrizeImage);
    }
    setShownByRule(m_labelTitle, kHideLabelTitle);
    setShownByRule(m_lotteryTips, kHideLotteryTips);
    setShownByRule(m_operatTips, kHideOperatTips);
    setShownByRule(m_mainButton, kHideMainButton);
}

void TSceneForm::OpenTask()
{
    // With a task, the task does the opening itself; the steps below only run for a scene without
    // one.
    if (m_task) {
        m_task->OpenTask();
        return;
    }
    setActive(true);
    ApplyListArea();
    m_mainButton->setHotTrack(true);
}

void TSceneForm::CloseTask()
{
    if (m_task) {
        m_task->CloseTask();
        return;
    }
    // Without a task, closing hides the elements and empties the list.
    setActive(false);
    m_textImageList->Clear();
}

// --- list area -------------------------------------------------------------

void TSceneForm::ApplyListArea()
{
    applyListArea(state(), currentPrize().EachDraw);
}

void TSceneForm::applyListArea(TDrawState drawState, int eachDraw)
{
    limitPrizeNameWidth();
    const TPrizes* list = prizes();
    // With no prizes, only the name's width limit is updated; list geometry and visibility stay as
    // they were.
    if (!list || list->isEmpty()) {
        return;
    }
    const TSystemSettings& s = settings();
    bool widen = false;
    // Widening never happens while ready or while the list is locked. ExpandDisplayArea 0 decides
    // by count: text mode needs more than 8 per draw (9 widens, 8 does not), picture mode needs 3
    // or more. Setting 1 always widens; any other value never does.
    if (drawState != dsReady && !m_textImageList->locked()) {
        switch (s.ExpandDisplayArea) {
        case 0:
            widen = (s.LotteryDispMode == 0 && eachDraw > 8) || (s.LotteryDispMode == 1 && eachDraw >= 3);
            break;
        case 1:
            widen = true;
            break;
        default:
            break;
        }
    }
    const QRect target =
        widen ? SceneGeometry::WidenedListRect(m_normalListRect, m_formImage->geometry()) : m_normalListRect;
    // Geometry is only set when it actually changes.
    if (m_textImageList->geometry() != target) {
        m_textImageList->setGeometry(target);
    }
    applyWidenedLook(widen);
    const QRect listBounds = m_textImageList->geometry();
    // An inactive form treats everything as covered, hiding it. While ready nothing is covered;
    // otherwise CoveredBy tests the element against the list's current bounds.
    auto covered = [&](const QWidget* element) {
        return !m_active || (drawState != dsReady && SceneGeometry::CoveredBy(element->geometry(), listBounds));
    };
    m_prizeName->setVisible(shownByRule(kHidePrizeName) && !covered(m_prizeName));
    m_prizeImage->setVisible(shownByRule(kHidePrizeImage) && !covered(m_prizeImage));
}

void TSceneForm::applyWidenedLook(bool widened)
{
    // Widened, the list reaches over the frame's light prize card. A veil
    // over it showed the card as a grey box beside a black one. The skin's
    // wide frame has one list panel across the whole width instead; it is
    // stretched exactly like the normal frame, so the card is gone at every
    // screen size.
    TATextImageList* list = m_textImageList;
    // The wide frame is used only when the list is widened, the frame is shown, and the skin
    // provides one.
    const bool wideFrame = widened && shownByRule(kHideFormImage) && !m_wideFramePicture.isEmpty();
    m_formImage->setPictureName(wideFrame ? m_wideFramePicture : m_framePicture);
    // A skin without a wide frame: the frame's own list panel is stretched
    // under the wide list, so what the list covers is one even surface.
    const QImage surface = widened && !wideFrame ? frameListSurface() : QImage();
    list->setSurface(surface);
    // Without a frame picture there is no card, only the background: a list
    // whose template gave it no background of its own is veiled dark there
    // while it is widened, and left as it was otherwise.
    const bool veil = widened && !wideFrame && surface.isNull();
    constexpr quint8 kVeilAlpha = 60;
    // Veils only once, and only a list with no gradient alpha of its own. The fill colour is saved
    // so un-veiling restores it; m_widenedVeil tracks which state was applied.
    if (veil && !m_widenedVeil && list->stratAlpha() == 0 && list->endAlpha() == 0) {
        m_unveiledFillColor = list->fillColor();
        list->setFillColor(0);
        list->setStratAlpha(kVeilAlpha);
        list->setEndAlpha(kVeilAlpha);
        m_widenedVeil = true;
    } else if (!veil && m_widenedVeil) {
        list->setStratAlpha(0);
        list->setEndAlpha(0);
        list->setFillColor(m_unveiledFillColor);
        m_widenedVeil = false;
    }
}

QImage TSceneForm::frameListSurface()
{
    TBImage* frame = m_formImage;
    if (!shownByRule(kHideFormImage) || frame->picture().isNull()) {
        return {};
    }
    // The normal list area in the frame's own coordinates, clipped to the frame; a list lying
    // wholly outside it yields no surface.
    const QRect inFrame = m_normalListRect.translated(-frame->pos()).intersected(frame->rect());
    if (inFrame.isEmpty()) {
        return {};
    }
    // The cached surface is reused until the frame's geometry, the list rectangle, the picture or
    // the hue changes.
    const TSurfaceKey key{frame->geometry(), m_normalListRect, frame->pictureName(), frame->hue()};
    if (key == m_surfaceKey && !m_frameSurface.isNull()) {
        return m_frameSurface;
    }
    m_surfaceKey = key;
    // Renders the whole frame and keeps only the part under the normal list.
    m_frameSurface = frame->RenderToImage().copy(inFrame);
    return m_frameSurface;
}

// --- winner texts ------------------------------------------------------------

bool TSceneForm::BuildWinnerTexts(QString* error)
{
    TCurrentPrize& cp = currentPrize();
    // Cleared first, so every early return, including a failure, leaves both texts empty.
    cp.WinnerText.clear();
    cp.WinnerText2.clear();
    const TPrizes* list = prizes();
    if (!list || !m_env.draw.database) {
        return true;
    }
    const TSystemSettings& s = settings();
    bool allDone = true;
    for (const TPrize& p : *list) {
        // True only if every prize has Accumul >= Total; an empty list counts as all done.
        allDone = allDone && p.Accumul >= p.Total;
    }
    // WinnerListKind 1 always passes latestOnly; 2 passes it until every prize is done; other
    // values never do.
    const bool latestOnly = s.WinnerListKind == 1 || (s.WinnerListKind == 2 && !allDone);
    // NeutralWording chooses which of two list words the header uses.
    const QString listWord = s.NeutralWording() ? QStringLiteral("抽中名单") : QStringLiteral("中奖名单");
    const int limit = m_designMode ? kDesignWinnerLimit : 0;
    const TWinnerStore store(*m_env.draw.database);

    QString text;
    QString text2;
    const int count = int(list->size());
    for (int k = 0; k < count; ++k) {
        // LotteryOrder 1 walks the prizes in list order; otherwise in reverse. With 3 prizes, k =
        // 0 reads index 2.
        const TPrize& prize = list->at(s.LotteryOrder == 1 ? k : count - 1 - k);
        QStringList numbers;
        TDbError dbError;
        if (!store.winnerNumbersOfPrize(prize.Prize, latestOnly, limit, &numbers, &dbError)) {
            if (error) {
                *error = dbError.message;
            }
            // A store failure stops the build; texts of prizes already walked are discarded with
            // it.
            return false;
        }
        // Prizes without winners get no header at all.
        if (numbers.isEmpty()) {
            continue;
        }
        // Header shape: prize name, list word and winner count. WinnerText keeps one line per
        // prize, WinnerText2 one number per line.
        const QString header =
            QStringLiteral("%1%2(%3名): ").arg(prize.Prize, listWord, QString::number(numbers.size()));
        text += header;
        text2 += header + u'\n';
        int n = 0;
        for (const QString& number : std::as_const(numbers)) {
            ++n;
            QString shown = s.WinnerListNotFormat ? number : s.FormatDrawText(number);
            // Every pair of spaces is removed, so three spaces in a row become one.
            shown.replace(QStringLiteral("  "), QString());
            if (s.WinnerListRecNo) {
                // The counter restarts at 1 for each prize.
                shown = QStringLiteral("(%1)%2").arg(QString::number(n), shown);
            }
            text += shown + u' ';
            text2 += shown + u'\n';
        }
        // WinnerText separates prizes with two spaces; WinnerText2 separates them with a blank
        // line.
        text += QStringLiteral("  ");
        text2 += u'\n';
    }
    cp.WinnerText = text;
    cp.WinnerText2 = text2;
    return true;
}

void TSceneForm::RefreshTextElements()
{
    if (m_designMode) {
        return;
    }
    // Only direct children of the panel are notified, and labels are skipped; nothing is notified
    // in design mode.
    const QList<TATextControl*> texts = m_panel->findChildren<TATextControl*>(Qt::FindDirectChildrenOnly);
    for (TATextControl* element : texts) {
        if (!qobject_cast<TBLabel*>(element)) {
            element->ContentChanged();
        }
    }
}

void TSceneForm::RefreshWinnerTexts()
{
    QString error;
    if (!BuildWinnerTexts(&error)) {
        // The text elements are refreshed even after a failure, so they show the cleared texts.
        showMessage(QStringLiteral("读取中奖名单失败：") + error);
    }
    RefreshTextElements();
}

// --- IDrawView: captions and list ---------------------------------------------

void TSceneForm::setTitleCaption(const QString& text)
{
    m_labelTitle->setCaption(text);
}

void TSceneForm::setPrizeTipsCaption(const QString& text)
{
    m_lotteryTips->setCaption(text);
}

void TSceneForm::setOperatTipsCaption(const QString& text)
{
    m_operatTips->setCaption(text);
}

void TSceneForm::setMainButtonCaption(const QString& text)
{
    m_mainButton->setText(text);
}

void TSceneForm::setPrizeNameCaption(const QString& text)
{
    m_prizeName->setCaption(text);
}

void TSceneForm::setPrizePicture(const QString& fileName)
{
    m_prizeImage->setPictureName(fileName);
}

void TSceneForm::setMainButtonHotTrack(bool on)
{
    m_mainButton->setHotTrack(on);
}

void TSceneForm::setRolling(bool enabled, int intervalMs)
{
    if (enabled) {
        // An interval of 0 or less becomes 1 ms.
        m_rollingTimer.setInterval(qMax(intervalMs, 1));
        m_rollingTimer.start();
    } else {
        m_rollingTimer.stop();
    }
}

void TSceneForm::setListItems(const QList<TDrawListItem>& items)
{
    // Replaces the list's contents, adding items in the given order.
    m_textImageList->Clear();
    for (const TDrawListItem& item : items) {
        m_textImageList->Add(item.Text, item.PictureFile);
    }
}

void TSceneForm::setListPictureMode(bool on)
{
    m_textImageList->setPictureMode(on);
}

void TSceneForm::setListFont(const QString& fontText, int size)
{
    m_textImageList->setTextFont(listFont(fontText, size));
}

void TSceneForm::setListFontSize(int size)
{
    // Keeps the list font's face, colour and style, and changes only its size.
    TFont font = m_textImageList->textFont();
    font.setSize(size);
    m_textImageList->setTextFont(font);
}

void TSceneForm::setListFormatNames(bool on)
{
    m_textImageList->setFormatNames(on);
}

void TSceneForm::UpdateOverlay(bool fast)
{
    m_textImageList->UpdateOverlay(fast);
}

// --- IDrawView: around the window ---------------------------------------------

void TSceneForm::taskOpened()
{
    // The winner window is closed before the state signal, and the host's draw buttons are shown
    // last.
    m_host->closeWinnerWindow();
    Q_EMIT SceneStateChanged();
    m_host->setDrawButtonsVisible(true);
}

void TSceneForm::taskClosed()
{
    Q_EMIT SceneStateChanged();
    m_host->setDrawButtonsVisible(false);
}

void TSceneForm::showWinnerWindow()
{
    m_host->showWinnerWindow();
    // No state signal is emitted in design mode.
    if (!m_designMode) {
        Q_EMIT SceneStateChanged();
    }
}

void TSceneForm::PrintLastWinners()
{
    m_host->PrintLastWinners();
}

void TSceneForm::playSound(const QString& fileName, bool loop, bool stopFirst)
{
    // Design mode and a scene without a player stay silent; stopSound still works in design mode.
    if (!m_env.audio || m_designMode) {
        return;
    }
    if (stopFirst) {
        m_env.audio->StopAndPlay(fileName, loop);
    } else {
        m_env.audio->Play(fileName, loop);
    }
}

void TSceneForm::stopSound()
{
    if (m_env.audio) {
        m_env.audio->Stop();
    }
}

bool TSceneForm::soundPlaying() const
{
    return m_env.audio && m_env.audio->IsPlaying();
}

void TSceneForm::beginWait()
{
    // Each call pushes one override cursor. endWait pops one and ignores unmatched calls; the
    // destructor pops any that remain.
    ++m_waitDepth;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TSceneForm::endWait()
{
    if (m_waitDepth > 0) {
        --m_waitDepth;
        QGuiApplication::restoreOverrideCursor();
    }
}

void TSceneForm::showMessage(const QString& text)
{
    m_host->showMessage(text);
}

bool TSceneForm::confirm(const QString& text)
{
    return m_host->confirm(text);
}

// Dialogs are run by the host, and their results are returned unchanged.
bool TSceneForm::askSampleData()
{
    return m_host->askSampleData();
}

int TSceneForm::runRestartDialog()
{
    return m_host->runRestartDialog();
}

bool TSceneForm::runAddedLotteryDialog(TAddedLotteryChoice* choice)
{
    return m_host->runAddedLotteryDialog(choice);
}

bool TSceneForm::runUndoDialog(const QList<TBatchWinner>& rows)
{
    return m_host->runUndoDialog(rows);
}
