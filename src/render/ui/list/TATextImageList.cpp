// SPDX-License-Identifier: GPL-3.0-or-later
#include "TATextImageList.h"

#include "core/settings/TSystemSettings.h"
#include "render/ColorRules.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace ListGridLayout;

TATextImageList::TATextImageList(QWidget* parent)
    : TAGraphicControl(parent)
{
    m_effect.setOwner(this);
    m_layoutFont = m_font;
}

TATextImageList::~TATextImageList() = default;

void TATextImageList::Add(const QString& text, const QString& pictureFile)
{
    m_items.append(TImageListItem{text, pictureFile});
}

void TATextImageList::Insert(int index, const TImageListItem& item)
{
    m_items.insert(std::clamp(index, 0, Count()), item);
}

void TATextImageList::Delete(int index)
{
    if (index >= 0 && index < Count()) {
        m_items.removeAt(index);
    }
}

void TATextImageList::Clear()
{
    m_items.clear();
}

void TATextImageList::Exchange(int index1, int index2)
{
    if (index1 >= 0 && index1 < Count() && index2 >= 0 && index2 < Count()) {
        m_items.swapItemsAt(index1, index2);
    }
}

int TATextImageList::DisplayCount() const
{
    const TSystemSettings* settings = SystemSettings();
    const int cap = settings ? settings->MaxDisplayCount : 0;
    // 0 (or a nonsense negative value) shows every item.
    return cap > 0 ? std::min(cap, Count()) : Count();
}

void TATextImageList::setTextFont(const TFont& font)
{
    if (!(m_font == font)) {
        m_font = font;
        invalidateLayout();
    }
}

void TATextImageList::setEffect(const TAEffect& effect)
{
    if (&effect != &m_effect) {
        m_effect.Assign(effect);
    }
    // Shadow and outline widen the measured texts.
    invalidateLayout();
}

void TATextImageList::setPictureMode(bool pictureMode)
{
    if (m_pictureMode != pictureMode) {
        m_pictureMode = pictureMode;
        invalidateLayout();
    }
}

QString TATextImageList::shownText(int index) const
{
    const QString& text = m_items.at(index).Text;
    if (m_formatNames) {
        if (const TSystemSettings* settings = SystemSettings()) {
            return settings->FormatDrawText(text);
        }
    }
    return text;
}

void TATextImageList::UpdateOverlay(bool fast)
{
    m_fastMode = fast;
    if (!elementVisible() || designMode()) {
        return;
    }
    if (!overlayActive()) {
        CreateOverlay();
    }
    // Rendered now, so the pixels show what the items and switches were at
    // this call (the stop renders once with FormatNames off, then turns it
    // back on), whenever the repaint comes.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_overlay.size() != pixels) {
        m_overlay = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    m_overlay.setDevicePixelRatio(ratio);
    // The texts keep the screen's size in points.
    m_overlay.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    m_overlay.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    m_overlay.fill(Qt::transparent);
    if (!m_overlay.isNull()) {
        QPainter painter(&m_overlay);
        PaintTo(painter);
    }
    PaintOverlay();
}

void TATextImageList::ReleaseOverlay()
{
    DestroyOverlay();
    m_overlay = QImage();
}

void TATextImageList::PaintTo(QPainter& graphics)
{
    if (m_pictureMode) {
        paintPictureGrid(graphics);
    } else {
        paintTextGrid(graphics);
    }
}

void TATextImageList::layoutTexts(const QPaintDevice* device, int count)
{
    TFont font = m_font;
    if (count > kFormulaFontCount) {
        font.setSize(FormulaFontSize(count));
    }
    if (count > kRowRuleCount) {
        // Too many texts to search: the rows follow the line height. Cheap,
        // so it is worked out at every drawing.
        m_layoutFont = font;
        m_layoutFits = true;
        m_grid = RowRuleGrid(count, height(), std::abs(font.height()));
        m_layoutCount = kInvalidCount;
        return;
    }
    if (count == m_layoutCount) {
        return;
    }
    QList<QString> texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        texts.append(m_items.at(i).Text);
    }
    const QString longest = texts.at(LongestTextIndex(texts, count));
    // The search always starts from the configured font, so the same count
    // gives the same grid and font, whatever rounds came before.
    auto sized = [&font](int points) {
        TFont f = font;
        if (points != f.size()) {
            f.setSize(points);
        }
        return f;
    };
    const TTextGridResult result = SearchTextGrid(
        count, size(), m_textOffsetX, m_textOffsetY, font.size(),
        [&](int points) { return QSizeF(m_renderer.MeasureText(device, longest, sized(points), 0, 0)); });
    m_grid = result.Grid;
    m_layoutFont = sized(result.FontSize);
    m_layoutFits = result.Fits;
    m_layoutCount = count;
}

void TATextImageList::paintTextGrid(QPainter& graphics)
{
    const int n = DisplayCount();
    if (n <= 0) {
        return;
    }
    graphics.save();
    graphics.setRenderHint(QPainter::TextAntialiasing);
    m_renderer.setEffect(m_effect);
    layoutTexts(graphics.device(), n);
    m_renderer.setAlignment(m_textAlignment);
    m_renderer.setLayout(m_textLayout);

    const QColor cellColor = ToQColor(m_cellAlpha, m_cellColor);
    const int cells = m_grid.cells();
    for (int k = 0; k < cells; ++k) {
        const QRectF cell = TextCellRect(k, m_grid, size(), m_spacing);
        if (m_cellAlpha > 0) {
            // Empty cells are filled too: the grid keeps its shape.
            graphics.setRenderHint(QPainter::Antialiasing, false);
            graphics.fillRect(cell, cellColor);
        }
        if (k < n) {
            m_renderer.DrawText(graphics, shownText(k), cell.x() + m_textOffsetX, cell.y() + m_textOffsetY,
                                cell.width() - 2 * m_textOffsetX, cell.height() - 2 * m_textOffsetY, m_layoutFont);
        }
    }
    graphics.restore();
}

void TATextImageList::layoutPictures(int count)
{
    if (count == m_layoutCount) {
        return;
    }
    const QSize first = m_pictures.PictureSize(m_items.at(0).PictureFile);
    const bool portrait = first.isValid() && first.width() < first.height();
    m_grid = SearchPictureGrid(count, size(), portrait);
    m_layoutFont = m_font;
    m_layoutFits = true;
    m_layoutCount = count;
}

void TATextImageList::paintPictureGrid(QPainter& graphics)
{
    const int n = DisplayCount();
    if (n <= 0) {
        return;
    }
    graphics.save();
    graphics.setRenderHint(QPainter::TextAntialiasing);
    graphics.setRenderHint(QPainter::SmoothPixmapTransform, !m_fastMode);
    m_renderer.setEffect(m_effect);
    layoutPictures(n);

    const QColor cellColor = ToQColor(m_cellAlpha, m_cellColor);
    for (int k = 0; k < n; ++k) {
        const TPictureCell cell = PictureCell(k, m_grid, size(), m_spacing);
        if (m_cellAlpha > 0) {
            graphics.setRenderHint(QPainter::Antialiasing, false);
            graphics.fillRect(cell.Box, cellColor);
        }
        const QString& file = m_items.at(k).PictureFile;
        const QSize pictureSize = m_pictures.PictureSize(file);
        bool missing = !pictureSize.isValid();
        if (!missing) {
            const QRectF target = FittedPictureRect(pictureSize, cell);
            if (!target.isEmpty()) {
                // Decoded once at the size it is drawn at, so the tick only
                // blits it; the smooth scaling was done while decoding.
                const QImage picture = m_pictures.Fitted(file, target.size().toSize());
                if (picture.isNull()) {
                    missing = true;
                } else {
                    graphics.drawImage(QPoint(qRound(target.x()), qRound(target.y())), picture);
                }
            }
        }
        if (m_captionVisible || missing) {
            m_renderer.setAlignment(m_textAlignment);
            m_renderer.setLayout(m_textLayout);
            const QRect& box = cell.Box;
            m_renderer.DrawText(graphics, shownText(k), box.x() + m_textOffsetX, box.y() + m_textOffsetY,
                                box.width() - 2 * m_textOffsetX, box.height() - 2 * m_textOffsetY, m_font);
        }
    }
    graphics.restore();
}

void TATextImageList::Paint(QPainter& graphics)
{
    if (elementVisible()) {
        FillBackground(graphics);
        if (designMode() && !m_items.isEmpty()) {
            QString all;
            for (const TImageListItem& item : std::as_const(m_items)) {
                all += item.Text + u'\n';
            }
            m_renderer.setEffect(m_effect);
            m_renderer.setAlignment(taCenter);
            m_renderer.setLayout(tlCenter);
            m_renderer.DrawText(graphics, all, 0, 0, width(), height(), m_font);
        }
    }
    TAGraphicControl::Paint(graphics);
}

void TATextImageList::paintEvent(QPaintEvent* event)
{
    if (!overlayActive() || designMode()) {
        TAGraphicControl::paintEvent(event);
        return;
    }
    // The overlay over the element's own background; the scene's cached
    // background below was repainted by the parent for this rectangle only.
    QPainter painter(this);
    if (elementVisible()) {
        FillBackground(painter);
        if (!m_overlay.isNull()) {
            painter.drawImage(QPoint(0, 0), m_overlay);
        }
    }
}

void TATextImageList::resizeEvent(QResizeEvent* event)
{
    TAGraphicControl::resizeEvent(event);
    invalidateLayout();
    ReleaseOverlay();
}

void TATextImageList::moveEvent(QMoveEvent* event)
{
    TAGraphicControl::moveEvent(event);
    ReleaseOverlay();
}

void TATextImageList::hideEvent(QHideEvent* event)
{
    TAGraphicControl::hideEvent(event);
    // Only when the element itself is hidden, not when its window is.
    if (isHidden()) {
        ReleaseOverlay();
    }
}
