// SPDX-License-Identifier: GPL-3.0-or-later
#include "TPNGMenu.h"

#include "core/BuiltinKeys.h"
#include "render/ui/TAGraphicControl.h"
#include "render/ui/TBLabel.h"
#include "render/ui/TMenubar.h"
#include "storage/DES.h"

#include <QPainter>

namespace {

// The side caption's product text, enciphered with the text-constant key.
constexpr char kSideCaption[] = "10176EE3A7E9443722D2FDFB07B8737F";

constexpr quint8 kSideCaptionAlpha = 85;
constexpr int kSideCaptionPoints = 16;
constexpr TColor kWhite = 0xFFFFFF;

} // namespace

TPNGMenu::TPNGMenu(QWidget* parent)
    : QWidget(parent)
{
    m_font.setColor(kWhite);
    setGeometry(0, 0, kDefaultWidth, kDefaultHeight);
    // The side caption is created before LayoutItems, which positions it.
    m_sideCaption = new TBLabel(this);
    // Clicks over the side caption go to the menu beneath it.
    m_sideCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetupSideCaption();
    LayoutItems();
}

TPNGMenu::~TPNGMenu() = default;

QString TPNGMenu::SideCaptionText()
{
    // The text is stored only in enciphered form and is deciphered with the built-in text-constant
    // key on every call.
    return DES::DecipherConst(QByteArrayView(kSideCaption), BuiltinKeys::TextConstKey);
}

void TPNGMenu::SetupSideCaption()
{
    m_sideCaption->setAutoSize(false);
    TFont font;
    font.setName(QStringLiteral("黑体"));
    font.setSize(kSideCaptionPoints);
    font.setStyle(fsBold);
    font.setColor(kWhite);
    m_sideCaption->setTextFont(font);
    TAEffect effect;
    effect.setAlpha(kSideCaptionAlpha);
    m_sideCaption->setEffect(effect);
    m_sideCaption->setAlignment(taRightJustify);
    m_sideCaption->setDirection(fdVertical);
    m_sideCaption->setCaption(SideCaptionText());
}

void TPNGMenu::LayoutItems()
{
    // Items start just right of the side caption column and are kItemWidthMargin narrower than the
    // menu.
    const int left = kCaptionWidth + 1;
    const int itemWidth = width() - kItemWidthMargin;
    int top = kFirstItemTop;
    for (const QPointer<TMenubar>& item : std::as_const(m_items)) {
        // A QPointer becomes null when its item is deleted elsewhere; such entries are skipped but
        // stay in the list.
        if (!item) {
            continue;
        }
        // Separators are forced to kSeparatorHeight and other items keep their own height.
        // Example: item, separator, item advance top by 34, 10 and 34.
        const int itemHeight = item->isSeparator() ? TMenubar::kSeparatorHeight : item->height();
        item->setGeometry(left, top, itemWidth, itemHeight);
        top += itemHeight;
    }
    // More items than the default height holds: the menu grows to show the
    // last one whole, keeping the bottom margin.
    if (top + kCaptionShorter > height()) {
        // The menu only grows here and is never shrunk.
        resize(width(), top + kCaptionShorter);
    }
    // Set after any growth, so the side caption matches the final height minus kCaptionShorter.
    m_sideCaption->setGeometry(kCaptionLeft, 0, kCaptionWidth, height() - kCaptionShorter);
}

void TPNGMenu::AddItem(TMenubar* item)
{
    InsertItem(int(m_items.size()), item);
}

void TPNGMenu::InsertItem(int index, TMenubar* item)
{
    if (!item) {
        return;
    }
    // An item that is already listed is removed first, so adding it again moves it instead of
    // duplicating it.
    m_items.removeAll(QPointer<TMenubar>(item));
    item->setParent(this);
    // The hover skin is applied only once a background file is set, which in this file happens in
    // ApplySkin.
    if (!m_backgroundFile.isEmpty()) {
        item->setHoverPictureFile(TAGraphicControl::SkinPictureFile(QStringLiteral("Menubar.png")));
    }
    item->setHue(m_hue);
    item->show();
    // Example: a negative index inserts at the front, and an index past the end appends.
    m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), QPointer<TMenubar>(item));
    LayoutItems();
}

TMenubar* TPNGMenu::AddItem(const QString& caption)
{
    auto* item = new TMenubar(caption, this);
    AddItem(item);
    return item;
}

TMenubar* TPNGMenu::Item(int index) const
{
    // Returns null both for an out-of-range index and for an item that was deleted.
    return index >= 0 && index < m_items.size() ? m_items.at(index).data() : nullptr;
}

void TPNGMenu::ApplySkin()
{
    m_backgroundFile = TAGraphicControl::SkinPictureFile(QStringLiteral("Menu.png"));
    reloadBackground();
    const QString hover = TAGraphicControl::SkinPictureFile(QStringLiteral("Menubar.png"));
    // Items added later get the hover picture in InsertItem, because m_backgroundFile is then set.
    for (const QPointer<TMenubar>& item : std::as_const(m_items)) {
        if (item) {
            item->setHoverPictureFile(hover);
        }
    }
}

void TPNGMenu::SetHue(quint8 hue)
{
    // An unchanged hue returns early, which skips reloading the background and every item's
    // pictures.
    if (m_hue == hue) {
        return;
    }
    m_hue = hue;
    reloadBackground();
    for (const QPointer<TMenubar>& item : std::as_const(m_items)) {
        if (item) {
            item->setHue(hue);
        }
    }
}

void TPNGMenu::setMenuFont(const TFont& font)
{
    // Items read this font's colour for their hovered caption.
    m_font = font;
    update();
}

void TPNGMenu::reloadBackground()
{
    m_background = TAGraphicControl::LoadPicture(m_backgroundFile, m_hue);
    update();
}

void TPNGMenu::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // Without a background picture, nothing is painted.
    if (m_background.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_background);
}

void TPNGMenu::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Any resize lays the items out again, because item width follows the menu width.
    LayoutItems();
}
