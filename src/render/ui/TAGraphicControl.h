// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/TextTypes.h"
#include "render/ui/SceneTypes.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPainter;

// Where scene elements find their pictures. The scene sets it once from the
// data module; tests point it at a folder of their own. Each function maps a
// bare file name ("lock.png", "Menu.png") to a path.
struct TPictureSource
{
    std::function<QString(const QString& fileName)> systemFile; // SystemMediaPath + name
    std::function<QString(const QString& fileName)> skinFile; // the current skin's file
};

// Base of every scene element: a windowless child widget painted over its
// parent (the scene panel). Sibling order is stacking order.
//
// Persistence works from the meta-object alone:
// - every stored property is a Q_PROPERTY; the platform properties (Name ..
//   HelpContext) come first, then the element's own;
// - the class info "StoredProperties" of a concrete class lists the names it
//   persists, in the stored order (StoredProperties() reads it);
// - a property is at its default when it equals the value a freshly made
//   element of the same class has: every concrete class has a Q_INVOKABLE
//   constructor (IsDefaultValue() does the comparison).
// Fonts and effects are Q_PROPERTYs of the gadget types TFont and TAEffect.
//
// Animated elements (rolling list, marquee, lights) switch to overlay mode
// outside the designer: they paint only PaintTo() into their own rectangle
// over the scene's cached background, and PaintOverlay() repaints just that
// rectangle, never the rest of the scene.
class TAGraphicControl : public QWidget
{
    Q_OBJECT
    // Written to templates even at their defaults: a template's system
    // element must not keep the layout's place because its own was 0.
    Q_CLASSINFO("AlwaysStored", "Left,Top,Width,Height")
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName)
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(int Left READ x WRITE setLeft)
    Q_PROPERTY(int Top READ y WRITE setTop)
    Q_PROPERTY(int Width READ width WRITE setWidth)
    Q_PROPERTY(int Height READ height WRITE setHeight)
    Q_PROPERTY(int Cursor READ cursorCode WRITE setCursorCode)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(SceneTypes::THelpType HelpType READ helpType WRITE setHelpType)
    Q_PROPERTY(QString HelpKeyword READ helpKeyword WRITE setHelpKeyword)
    Q_PROPERTY(int HelpContext READ helpContext WRITE setHelpContext)
    Q_PROPERTY(QString CName READ cName WRITE setCName)
    Q_PROPERTY(bool UserVisible READ userVisible WRITE setUserVisible)
    Q_PROPERTY(SceneTypes::TVisibleCondition VisibleCondition READ visibleCondition WRITE setVisibleCondition)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool Locked READ locked WRITE setLocked)
    Q_PROPERTY(TColor FillColor READ fillColor WRITE setFillColor)
    Q_PROPERTY(quint8 StratAlpha READ stratAlpha WRITE setStratAlpha)
    Q_PROPERTY(quint8 EndAlpha READ endAlpha WRITE setEndAlpha)
    Q_PROPERTY(TextTypes::TGradualStyle GradualStyle READ gradualStyle WRITE setGradualStyle)

public:
    static constexpr TColor kWhite = 0xFFFFFF;
    static constexpr TColor kRed = 0x0000FF;
    static constexpr TColor kBlack = 0;
    // Badge places of the design-mode decoration.
    static constexpr QPoint kFirstBadge{1, 1};
    static constexpr QPoint kSecondBadge{34, 1};

    explicit TAGraphicControl(QWidget* parent = nullptr);
    ~TAGraphicControl() override;

    // The picture lookup of every element; the default maps names into
    // Media/Systems/ and Skins/Default/ beside the executable.
    static void SetPictureSource(TPictureSource source);
    static const TPictureSource& PictureSource();
    static QString SystemPictureFile(const QString& fileName);
    static QString SkinPictureFile(const QString& fileName);
    // A picture file as a premultiplied ARGB image, hue turned by hue (0: as
    // is). Cached by path, size and time; a missing file gives a null image.
    static QImage LoadPicture(const QString& path, quint8 hue = 0);

    // Stored property names in stored order (see the class comment).
    QStringList StoredProperties() const;
    // Whether the property equals its value on a fresh element of this class.
    bool IsDefaultValue(const char* propertyName) const;

    // Platform properties.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    // A Windows cursor code (0 default, -21 hand point, ...).
    int cursorCode() const { return m_cursorCode; }
    void setCursorCode(int code);
    QString hint() const { return m_hint; }
    void setHint(const QString& hint) { m_hint = hint; }
    THelpType helpType() const { return m_helpType; }
    void setHelpType(THelpType type) { m_helpType = type; }
    QString helpKeyword() const { return m_helpKeyword; }
    void setHelpKeyword(const QString& keyword) { m_helpKeyword = keyword; }
    int helpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }

    // Element properties.
    QString cName() const { return m_cName; }
    void setCName(const QString& name) { m_cName = name; }
    bool userVisible() const { return m_userVisible; }
    virtual void setUserVisible(bool visible);
    TVisibleCondition visibleCondition() const { return m_visibleCondition; }
    void setVisibleCondition(TVisibleCondition condition);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool locked() const { return m_locked; }
    void setLocked(bool locked);
    TColor fillColor() const { return m_fillColor; }
    void setFillColor(TColor color);
    quint8 stratAlpha() const { return m_stratAlpha; }
    void setStratAlpha(quint8 alpha);
    quint8 endAlpha() const { return m_endAlpha; }
    void setEndAlpha(quint8 alpha);
    TGradualStyle gradualStyle() const { return m_gradualStyle; }
    void setGradualStyle(TGradualStyle style);

    // Element states the designer sets. Design mode shows placeholders
    // literally and draws the frame and badges.
    bool designMode() const { return m_designMode; }
    void setDesignMode(bool design);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    bool mouseOver() const { return m_mouseOver; }
    // The element's own Visible flag: false only once it was hidden. A child
    // whose scene is not on screen yet still counts as visible.
    bool elementVisible() const;
    // Switches design mode for every element below root (root included).
    static void SetSceneDesignMode(QWidget* root, bool design);

    // Reading from a template: no auto-sizing until Loaded().
    bool loading() const { return m_loading; }
    void BeginLoading() { m_loading = true; }
    virtual void Loaded();

    // Shown under the condition in that state (the draw window applies it to
    // custom elements; the designer never does).
    bool VisibleIn(TSceneState state) const { return VisibleInState(m_visibleCondition, state); }

    // The content changed: repaint (text elements auto-size first).
    virtual void ContentChanged();
    // Size follows content when AutoSize is on (base: nothing to follow).
    virtual void AdjustSize();
    // The animated content for overlay mode (base: draws nothing).
    virtual void PaintTo(QPainter& graphics);

    // Overlay mode: the element shows only PaintTo(), repainted on request.
    bool overlayActive() const { return m_overlayActive; }
    void CreateOverlay();
    void DestroyOverlay();
    void PaintOverlay();

    // The translucent background over (0, 0, Width, Height); nothing when
    // both alphas are 0.
    void FillBackground(QPainter& graphics) const;
    // Renders the element as it shows now into an image of its size (for
    // tests, thumbnails and the designer's drag image).
    QImage RenderToImage(QColor backdrop = Qt::transparent);

protected:
    // The element's paint: subclasses draw their content and then call the
    // base, which draws the design-mode decoration.
    virtual void Paint(QPainter& graphics);
    // The frame and the lock/hide badges; only when shown and in design mode
    // or selected.
    void PaintDecoration(QPainter& graphics);
    // Called after the mouse-over flag changed (base: repaint in design mode).
    virtual void MouseOverChanged();
    // Called after design mode changed (base: ContentChanged).
    virtual void DesignModeChanged();

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_tag = 0;
    int m_cursorCode = 0;
    QString m_hint;
    THelpType m_helpType = htContext;
    QString m_helpKeyword;
    int m_helpContext = 0;

    QString m_cName;
    bool m_userVisible = true;
    TVisibleCondition m_visibleCondition = vcAlways;
    bool m_autoSize = false;
    bool m_locked = false;
    TColor m_fillColor = kWhite;
    quint8 m_stratAlpha = 0;
    quint8 m_endAlpha = 0;
    TGradualStyle m_gradualStyle = gsHorizontal;

    bool m_designMode = false;
    bool m_selected = false;
    bool m_mouseOver = false;
    bool m_loading = false;
    bool m_overlayActive = false;
};
