// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TFont.h"
#include "render/ui/TAGraphicControl.h"

#include <functional>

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

    // Value of a placeholder by name (without braces).
    using TPlaceholderSource = std::function<QString(const QString& name)>;

    explicit TATextControl(QWidget* parent = nullptr);

    // The ten placeholder names in the order they are replaced.
    static const QStringList& PlaceholderNames();
    // The values come from the settings' titles and the current prize unless
    // the scene installs its own source (an empty function restores that).
    static void SetPlaceholderSource(TPlaceholderSource source);
    static QString PlaceholderValue(const QString& name);
    // Replaces every placeholder token of the text by its value.
    static QString ExpandPlaceholders(const QString& text);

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
    quint8 m_border = 1;
    TFont m_font;
    mutable bool m_captionEmpty = true;
};
