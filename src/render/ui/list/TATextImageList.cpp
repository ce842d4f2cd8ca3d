// SPDX-License-Identifier: GPL-3.0-or-later
#include "TATextImageList.h"

#include "core/settings/TSystemSettings.h"
#include "render/ColorRules.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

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
    const int cap = m_settings ? m_settings->MaxDisplayCount : 0;
    // 0 (or a nonsense negative value) shows every item.
    return cap > 0 ? std::min(cap, Count()) : Count();
}

void TATextImageList::setSettings(const TSystemSettings* settings)
{
    if (m_settings != settings) {
        m_settings = settings;
        invalidateLayout();
    }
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
        if (m_settings) {
            return m_settings->FormatDrawText(text);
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
    // back on), whenever the repaint comes. The element's background is part
    // of the image: a repaint is one blend over the scene.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_overlay.size() != pixels) {
        m_overlay = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_overlay.setDevicePixelRatio(ratio);
        // The texts keep the screen's size in points.
        m_overlay.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        m_overlay.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    }
    m_renderedFormatNames = m_formatNames;
    if (!m_overlay.isNull()) {
        prepareLayout(&m_overlay);
        const QImage& base = baseImage(pixels, ratio, DisplayCount());
        std::memcpy(m_overlay.bits(), base.constBits(), size_t(m_overlay.sizeInBytes()));
        QPainter painter(&m_overlay);
        if (m_pictureMode) {
            paintPictureGrid(painter, false);
        } else {
            paintTextGrid(painter, false);
        }
    }
    PaintOverlay();
}

const QImage& TATextImageList::baseImage(QSize pixels, qreal ratio, int displayCount)
{
    TBaseKey key{pixels, ratio, fillColor(), stratAlpha(), endAlpha(), gradualStyle(), m_surface.cacheKey()};
    if (displayCount > 0 && m_cellAlpha > 0) {
        key.pictureMode = m_pictureMode;
        key.grid = m_grid;
        // Text grids fill empty cells too; picture grids only those with items.
        key.filled = m_pictureMode ? displayCount : m_grid.cells();
        key.spacing = m_spacing;
        key.cellColor = m_cellColor;
        key.cellAlpha = m_cellAlpha;
    }
    if (key == m_baseKey && m_base.size() == pixels) {
        return m_base;
    }
    m_baseKey = key;
    m_base = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_base.setDevicePixelRatio(ratio);
    m_base.fill(Qt::transparent);
    if (!m_base.isNull()) {
        QPainter painter(&m_base);
        paintSurface(painter);
        FillBackground(painter);
        if (key.filled > 0) {
            fillCells(painter, key.filled);
        }
    }
    return m_base;
}

void TATextImageList::setSurface(const QImage& surface)
{
    if (surface.cacheKey() == m_surface.cacheKey()) {
        return;
    }
    m_surface = surface;
    update();
    // Winners standing in the overlay are shown again on the new surface.
    reRenderLater();
}

void TATextImageList::paintSurface(QPainter& graphics) const
{
    if (m_surface.isNull()) {
        return;
    }
    graphics.save();
    graphics.setRenderHint(QPainter::SmoothPixmapTransform, true);
    graphics.drawImage(QRectF(0, 0, width(), height()), m_surface);
    graphics.restore();
}

void TATextImageList::ReleaseOverlay()
{
    DestroyOverlay();
    m_overlay = QImage();
    m_base = QImage();
}

void TATextImageList::PaintTo(QPainter& graphics)
{
    if (m_pictureMode) {
        paintPictureGrid(graphics, true);
    } else {
        paintTextGrid(graphics, true);
    }
}

void TATextImageList::prepareLayout(const QPaintDevice* device)
{
    const int n = DisplayCount();
    if (n <= 0) {
        return;
    }
    if (m_pictureMode) {
        layoutPictures(n);
    } else {
        // The effect's shadow and outline count in the measured size.
        m_renderer.setEffect(m_effect);
        layoutTexts(device, n);
    }
}

void TATextImageList::fillCells(QPainter& graphics, int filled) const
{
    graphics.save();
    graphics.setRenderHint(QPainter::Antialiasing, false);
    const QColor color = ToQColor(m_cellAlpha, m_cellColor);
    for (int k = 0; k < filled; ++k) {
        if (m_pictureMode) {
            graphics.fillRect(PictureCell(k, m_grid, size(), m_spacing).Box, color);
        } else {
            graphics.fillRect(TextCellRect(k, m_grid, size(), m_spacing), color);
        }
    }
    graphics.restore();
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
    if (layoutValidFor(count)) {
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
    const TTextGridResult result =
        SearchTextGrid(count, size(), m_textOffsetX, m_textOffsetY, font.size(), [&](int points) {
            return QSizeF(m_renderer.MeasureText(device, longest, sized(points), 0, 0));
        });
    m_grid = result.Grid;
    m_layoutFont = sized(result.FontSize);
    m_layoutFits = result.Fits;
    m_layoutCount = count;
    m_layoutSize = size();
}

void TATextImageList::paintTextGrid(QPainter& graphics, bool withCells)
{
    const int n = DisplayCount();
    if (n <= 0) {
        return;
    }
    graphics.save();
    graphics.setRenderHint(QPainter::TextAntialiasing);
    prepareLayout(graphics.device());
    if (withCells && m_cellAlpha > 0) {
        // Empty cells are filled too: the grid keeps its shape.
        fillCells(graphics, m_grid.cells());
    }
    m_renderer.setEffect(m_effect);
    m_renderer.setAlignment(m_textAlignment);
    m_renderer.setLayout(m_textLayout);
    for (int k = 0; k < n; ++k) {
        const QRectF cell = TextCellRect(k, m_grid, size(), m_spacing);
        m_renderer.DrawText(graphics, shownText(k), cell.x() + m_textOffsetX, cell.y() + m_textOffsetY,
                            cell.width() - 2 * m_textOffsetX, cell.height() - 2 * m_textOffsetY, m_layoutFont);
    }
    graphics.restore();
}

void TATextImageList::layoutPictures(int count)
{
    if (layoutValidFor(count)) {
        return;
    }
    const QSize first = m_pictures.PictureSize(m_items.at(0).PictureFile);
    const bool portrait = first.isValid() && first.width() < first.height();
    m_grid = SearchPictureGrid(count, size(), portrait);
    m_layoutFont = m_font;
    m_layoutFits = true;
    m_layoutCount = count;
    m_layoutSize = size();
}

void TATextImageList::paintPictureGrid(QPainter& graphics, bool withCells)
{
    const int n = DisplayCount();
    if (n <= 0) {
        return;
    }
    graphics.save();
    graphics.setRenderHint(QPainter::TextAntialiasing);
    graphics.setRenderHint(QPainter::SmoothPixmapTransform, !m_fastMode);
    prepareLayout(graphics.device());
    if (withCells && m_cellAlpha > 0) {
        fillCells(graphics, n);
    }
    m_renderer.setEffect(m_effect);
    m_renderer.setAlignment(m_textAlignment);
    m_renderer.setLayout(m_textLayout);
    for (int k = 0; k < n; ++k) {
        const TPictureCell cell = PictureCell(k, m_grid, size(), m_spacing);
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
            // A candidate without a photo always shows its text.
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
        paintSurface(graphics);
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
    // The overlay, background included, over the scene's cached background
    // that the parent repainted for this rectangle only.
    QPainter painter(this);
    if (elementVisible() && !m_overlay.isNull()) {
        painter.drawImage(QPoint(0, 0), m_overlay);
    }
}

void TATextImageList::resizeEvent(QResizeEvent* event)
{
    TAGraphicControl::resizeEvent(event);
    invalidateLayout();
    reRenderLater();
}

void TATextImageList::moveEvent(QMoveEvent* event)
{
    TAGraphicControl::moveEvent(event);
    reRenderLater();
}

void TATextImageList::reRenderLater()
{
    // The winners of a stopped round are shown by the overlay alone, and no
    // tick comes to render them again: a new size or place (every scene load)
    // renders them anew once the geometry has settled, not per step of it.
    const bool wasShowing = overlayActive();
    ReleaseOverlay();
    if (!wasShowing || m_reRenderPending) {
        return;
    }
    m_reRenderPending = true;
    QTimer::singleShot(0, this, [this] {
        m_reRenderPending = false;
        if (overlayActive() || isHidden()) {
            return;
        }
        const bool formatNames = m_formatNames;
        m_formatNames = m_renderedFormatNames;
        UpdateOverlay(m_fastMode);
        m_formatNames = formatNames;
    });
}

void TATextImageList::hideEvent(QHideEvent* event)
{
    TAGraphicControl::hideEvent(event);
    // Only when the element itself is hidden, not when its window is.
    if (isHidden()) {
        ReleaseOverlay();
    }
}
