// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TFont.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class TBLabel;
class TMenubar;

// The skinned task menu: a picture panel with a vertical side caption and a
// column of items. It is a child of the window that hosts the scene, so its
// translucent picture blends over the scene below it.
class TPNGMenu : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TFont Font READ menuFont WRITE setMenuFont)
    Q_PROPERTY(bool Visible READ isVisibleFlag WRITE setVisible)

public:
    static constexpr int kDefaultWidth = 265;
    static constexpr int kDefaultHeight = 425;
    static constexpr int kCaptionLeft = 2;
    static constexpr int kCaptionWidth = 32;
    // The side caption leaves this much of the menu's height free below it.
    static constexpr int kCaptionShorter = 16;
    static constexpr int kFirstItemTop = 15;
    // Items leave this much of the menu's width to the caption and margins.
    static constexpr int kItemWidthMargin = 44;

    explicit TPNGMenu(QWidget* parent);
    ~TPNGMenu() override;

    // The product text of the side caption.
    static QString SideCaptionText();

    // The item moves onto the menu, shows with it and is laid out.
    void AddItem(TMenubar* item);
    void InsertItem(int index, TMenubar* item);
    // Makes an item with the caption and adds it.
    TMenubar* AddItem(const QString& caption);
    int ItemCount() const { return int(m_items.size()); }
    TMenubar* Item(int index) const;

    TBLabel* sideCaption() const { return m_sideCaption; }

    // Background "Menu.png" and the items' hover picture "Menubar.png" from
    // the current skin.
    void ApplySkin();
    quint8 hue() const { return m_hue; }
    void SetHue(quint8 hue);

    // Captions of hovered items take this font's colour.
    const TFont& menuFont() const { return m_font; }
    void setMenuFont(const TFont& font);
    bool isVisibleFlag() const { return !isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide); }

    virtual void SetupSideCaption();
    virtual void LayoutItems();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void reloadBackground();

    TBLabel* m_sideCaption = nullptr;
    QList<QPointer<TMenubar>> m_items;
    QString m_backgroundFile;
    QImage m_background;
    quint8 m_hue = 0;
    TFont m_font;
};
