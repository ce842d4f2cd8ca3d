// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TFont.h"

#include <QImage>
#include <QWidget>

class TPNGMenu;

// One item of the picture menu: a caption over a skin picture, drawn with
// the effect font. The caption "-" makes it a separator line.
class TMenubar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(TFont Font READ itemFont WRITE setItemFont)
    Q_PROPERTY(bool Visible READ isVisibleFlag WRITE setVisible)

public:
    static constexpr int kDefaultWidth = 75;
    static constexpr int kDefaultHeight = 34;
    static constexpr int kSeparatorHeight = 10;
    // The caption starts this far from the left edge.
    static constexpr int kTextLeft = 20;
    static constexpr int kFontPoints = 14;

    Q_INVOKABLE explicit TMenubar(QWidget* parent = nullptr);
    explicit TMenubar(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool isSeparator() const { return m_caption == u"-"; }

    const TFont& itemFont() const { return m_font; }
    void setItemFont(const TFont& font);
    bool isVisibleFlag() const { return !isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide); }

    // The picture shown idle (usually none) and under the pointer.
    QString normalPictureFile() const { return m_normalFile; }
    void setNormalPictureFile(const QString& file);
    QString hoverPictureFile() const { return m_hoverFile; }
    void setHoverPictureFile(const QString& file);
    // Skin hue: both pictures are reloaded with it.
    quint8 hue() const { return m_hue; }
    void setHue(quint8 hue);

    bool hovered() const { return m_hovered; }
    bool pressed() const { return m_pressed; }

Q_SIGNALS:
    // The item was clicked (never for a separator); the menu is hidden first.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void reloadPictures();
    TPNGMenu* menu() const;

    QString m_caption;
    TFont m_font;
    QString m_normalFile;
    QString m_hoverFile;
    QImage m_normal;
    QImage m_hover;
    quint8 m_hue = 0;
    bool m_hovered = false;
    bool m_pressed = false;
};
