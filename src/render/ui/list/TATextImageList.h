// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TAEffect.h"
#include "render/TAFont.h"
#include "render/TFont.h"
#include "render/ui/TAGraphicControl.h"
#include "render/ui/list/ListGridLayout.h"
#include "render/ui/list/TImageListItem.h"
#include "render/ui/list/TListPictureCache.h"

#include <QImage>
#include <QList>

struct TSystemSettings;

// The display area of the draw window: the candidates roll in it and the
// winners of a round stand in it when the roll stops. The items are drawn as
// a grid of equal cells, texts with the effect font or photos with optional
// captions; rows and columns follow the item count, the element's size and,
// for texts, the longest text.
//
// While a draw runs the draw window refills the list on every tick and calls
// UpdateOverlay(): the grid is rendered once into the overlay image and only
// this element's rectangle is repainted over the scene's cached background.
// Outside the overlay (and in the designer) the element shows its background
// only; the designer also lists the item texts.
class TATextImageList : public TAGraphicControl
{
    Q_OBJECT
    Q_CLASSINFO("StoredProperties",
                "Name,Tag,Left,Top,Width,Height,Cursor,Hint,HelpType,HelpKeyword,HelpContext,CName,"
                "FillColor,StratAlpha,EndAlpha,GradualStyle,Locked")

public:
    static constexpr int kInvalidCount = -1;

    Q_INVOKABLE explicit TATextImageList(QWidget* parent = nullptr);
    ~TATextImageList() override;

    // The items, in display order.
    int Count() const { return int(m_items.size()); }
    const TImageListItem& Item(int index) const { return m_items.at(index); }
    const QList<TImageListItem>& Items() const { return m_items; }
    void Add(const QString& text, const QString& pictureFile = {});
    // An index outside 0..Count is clamped to the nearest end.
    void Insert(int index, const TImageListItem& item);
    // An index outside 0..Count-1 is ignored.
    void Delete(int index);
    void Clear();
    // Indexes outside 0..Count-1 are ignored.
    void Exchange(int index1, int index2);
    // The number of items drawn: Count, capped by the setting MaxDisplayCount
    // when that is above 0.
    int DisplayCount() const;

    // Run-time properties, set by the draw window from the settings; never
    // stored with a scene.
    // The settings whose MaxDisplayCount and display format the list follows
    // (not owned); without them every item shows, unformatted.
    const TSystemSettings* settings() const { return m_settings; }
    void setSettings(const TSystemSettings* settings);
    const TFont& textFont() const { return m_font; }
    void setTextFont(const TFont& font);
    const TAEffect& effect() const { return m_effect; }
    void setEffect(const TAEffect& effect);
    TColor cellColor() const { return m_cellColor; }
    void setCellColor(TColor color) { m_cellColor = color; }
    // Percent; 0 draws no cell background.
    quint8 cellAlpha() const { return m_cellAlpha; }
    void setCellAlpha(quint8 alpha) { m_cellAlpha = alpha; }
    bool pictureMode() const { return m_pictureMode; }
    void setPictureMode(bool pictureMode);
    quint8 spacing() const { return m_spacing; }
    void setSpacing(quint8 spacing) { m_spacing = spacing; }
    TAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TAlignment alignment) { m_textAlignment = alignment; }
    TTextLayout textLayout() const { return m_textLayout; }
    void setTextLayout(TTextLayout layout) { m_textLayout = layout; }
    int textOffsetX() const { return m_textOffsetX; }
    void setTextOffsetX(int offset) { m_textOffsetX = offset; }
    int textOffsetY() const { return m_textOffsetY; }
    void setTextOffsetY(int offset) { m_textOffsetY = offset; }
    // Picture mode: also draw each item's text over its cell.
    bool captionVisible() const { return m_captionVisible; }
    void setCaptionVisible(bool visible) { m_captionVisible = visible; }
    // Pass every shown text through the settings' display format.
    bool formatNames() const { return m_formatNames; }
    void setFormatNames(bool format) { m_formatNames = format; }
    // Quick rendering while rolling; set by UpdateOverlay().
    bool fastMode() const { return m_fastMode; }
    // A picture stretched over the whole element under its background and
    // cells (null: none). The draw window lays the frame's own list panel
    // under a list widened beyond it, so what the list covers looks like one
    // surface. Run time only, never stored.
    const QImage& surface() const { return m_surface; }
    void setSurface(const QImage& surface);

    // Renders the current items into the overlay (made when there is none)
    // and repaints this element's rectangle. Nothing but FastMode changes
    // when the element is hidden or in the designer.
    void UpdateOverlay(bool fast);
    // Drops the overlay; the next UpdateOverlay() makes a new one.
    void ReleaseOverlay();
    // The grid: pictures in picture mode, else texts.
    void PaintTo(QPainter& graphics) override;

    // The current grid and what it was computed for (tests, benchmarks).
    int Rows() const { return m_grid.Rows; }
    int Cols() const { return m_grid.Cols; }
    int layoutCount() const { return m_layoutCount; }
    // The font the texts of the grid are drawn with: Font, sized by the item
    // count and shrunk until the texts fit.
    const TFont& layoutFont() const { return m_layoutFont; }
    // False when no font size let the texts fit the cells.
    bool layoutFits() const { return m_layoutFits; }
    // The pixels of the overlay as last rendered (null without one).
    const QImage& overlayImage() const { return m_overlay; }
    TListPictureCache& pictureCache() { return m_pictures; }

protected:
    void Paint(QPainter& graphics) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void invalidateLayout() { m_layoutCount = kInvalidCount; }
    // The grid holds for this count at the current size.
    bool layoutValidFor(int count) const { return count == m_layoutCount && size() == m_layoutSize; }
    // Drops the overlay of the old geometry; a list that showed one renders
    // again at the new geometry once the event loop comes round.
    void reRenderLater();
    QString shownText(int index) const;
    void layoutTexts(const QPaintDevice* device, int count);
    void layoutPictures(int count);
    // Lays out the displayed items for the device (nothing when empty).
    void prepareLayout(const QPaintDevice* device);
    // The grid; the cell fills only when withCells (the overlay has them in
    // its base image).
    void paintTextGrid(QPainter& graphics, bool withCells);
    void paintPictureGrid(QPainter& graphics, bool withCells);
    void fillCells(QPainter& graphics, int filled) const;
    void paintSurface(QPainter& graphics) const;
    // The element's background and the cell fills of the current grid at the
    // overlay's size. A round keeps its grid, so this is drawn once a round,
    // not once a tick.
    const QImage& baseImage(QSize pixels, qreal ratio, int displayCount);

    QList<TImageListItem> m_items;
    TAFont m_renderer;
    TFont m_font;
    TAEffect m_effect;
    TColor m_cellColor = 0;
    quint8 m_cellAlpha = 0;
    bool m_pictureMode = false;
    quint8 m_spacing = 2;
    TAlignment m_textAlignment = taCenter;
    TTextLayout m_textLayout = tlCenter;
    int m_textOffsetX = 0;
    int m_textOffsetY = 0;
    bool m_captionVisible = true;
    bool m_formatNames = true;
    const TSystemSettings* m_settings = nullptr;
    bool m_fastMode = false;
    // The display format as the overlay was last rendered with (a stop may
    // render once without it).
    bool m_renderedFormatNames = true;
    bool m_reRenderPending = false;

    ListGridLayout::TGridSize m_grid;
    int m_layoutCount = kInvalidCount;
    QSize m_layoutSize;
    TFont m_layoutFont;
    bool m_layoutFits = true;
    QImage m_overlay;
    QImage m_base;
    struct TBaseKey
    {
        QSize pixels;
        qreal ratio = 1;
        TColor color = 0;
        quint8 startAlpha = 0;
        quint8 endAlpha = 0;
        TGradualStyle style = gsHorizontal;
        qint64 surface = 0;
        bool pictureMode = false;
        ListGridLayout::TGridSize grid;
        int filled = 0;
        quint8 spacing = 0;
        TColor cellColor = 0;
        quint8 cellAlpha = 0;
        bool operator==(const TBaseKey&) const = default;
    };
    TBaseKey m_baseKey;
    QImage m_surface;
    TListPictureCache m_pictures;
};
