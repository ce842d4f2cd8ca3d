// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TFont.h"
#include "render/ui/TAGraphicControl.h"

class IPlaceholderSource;

// A scene element with a caption. The caption may hold placeholders, a name
// in braces ("{主标题}"), that show the current figures of the draw outside
// the designer and stay literal inside it.
class TATextControl : public TAGraphicControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(quint8 Border READ border WRITE setBorder)
    Q_PROPERTY(TFont Font READ textFont WRITE setTextFont)

public:
    static constexpr int kDefaultWidth = 100;
    static constexpr int kDefaultHeight = 20;
    // Share of the inner height a font may fill before it is fitted.
    static constexpr qreal kFontFill = 0.8;

    explicit TATextControl(QWidget* parent = nullptr);

    // The ten placeholder names in the order they are replaced.
    static const QStringList& PlaceholderNames();
    // Where the placeholders' values come from (not owned; the scene that
    // owns the element sets it). Without a source every placeholder reads
    // empty.
    void setPlaceholderSource(const IPlaceholderSource* source);
    const IPlaceholderSource* placeholderSource() const { return m_placeholders; }
    QString PlaceholderValue(const QString& name) const;
    // Replaces every placeholder token of the text by its value.
    QString ExpandPlaceholders(const QString& text) const;

    // The stored caption, placeholders as typed.
    QString caption() const { return m_caption; }
    virtual void setCaption(const QString& caption);
    // The caption as shown: expanded outside design mode. Records whether it
    // came out empty.
    QString GetCaption() const;
    bool captionEmpty() const { return m_captionEmpty; }

    // Inner margin in pixels.
    quint8 border() const { return m_border; }
    virtual void setBorder(quint8 border);

    const TFont& textFont() const { return m_font; }
    // In the designer a font too big for the element makes it taller.
    void setTextFont(const TFont& font);

protected:
    // The font a paint draws with: the element's font, fitted into the inner
    // height unless AutoSize is on. The element's own font is not changed.
    TFont FittedFont() const;

private:
    QString m_caption;
    const IPlaceholderSource* m_placeholders = nullptr;
    quint8 m_border = 1;
    TFont m_font;
    mutable bool m_captionEmpty = true;
};
