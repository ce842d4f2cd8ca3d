// SPDX-License-Identifier: GPL-3.0-or-later
#include "TAGraphicControl.h"

#include "core/TAppPaths.h"
#include "render/ColorRules.h"

#include <QCache>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLinearGradient>
#include <QMetaProperty>
#include <QPainter>
#include <QPolygonF>

#include <memory>

// A running task wins over the winner window.
TSceneState SceneStateOf(bool taskRunning, bool winnerWindowShowing)
{
    if (taskRunning) {
        return ssRunTask;
    }
    return winnerWindowShowing ? ssShowWinner : ssIdle;
}

bool VisibleInState(TVisibleCondition condition, TSceneState state)
{
    // Rows: the conditions in their order; columns: run task, show winner, idle.
    static constexpr bool kTable[7][3] = {
        {true, true, true}, // vcAlways
        {true, false, false}, // vcRunTask
        {false, true, false}, // vsShowWinner
        {true, true, false}, // vcTaskOrShowWinner
        {false, true, true}, // vcUnRunTask
        {true, false, true}, // vsUnShowWinner
        {false, false, true}, // vcUnTaskOrShowWinner
    };
    // The table is indexed by the enums' numeric order, so it must follow any reordering of them.
    const int row = int(condition);
    const int column = int(state);
    // Values outside the table count as visible.
    if (row < 0 || row > 6 || column < 0 || column > 2) {
        return true;
    }
    return kTable[row][column];
}

namespace {

QString appFolder()
{
    return TAppPaths::currentFolder();
}

TPictureSource defaultPictureSource()
{
    TPictureSource source;
    // The path is rebuilt from the current folder on each call, so a folder change takes effect
    // without setting a new source.
    source.systemFile = [](const QString& name) -> QString {
        return TAppPaths::forFolder(appFolder()).SystemMediaPath + name;
    };
    source.skinFile = [](const QString& name) -> QString {
        return TAppPaths::forFolder(appFolder()).SkinsPath + QStringLiteral("Default/") + name;
    };
    return source;
}

TPictureSource& pictureSource()
{
    // Shared by every element; SetPictureSource replaces it for all of them.
    static TPictureSource source = defaultPictureSource();
    return source;
}

// The modification time and size let LoadPicture notice that a cached file has changed on disk.
struct TCachedPicture
{
    QDateTime modified;
    qint64 size = 0;
    QImage image;
};

QCache<QString, TCachedPicture>& pictureCache()
{
    // Cost in kilobytes: 48 MB of decoded pictures.
    static QCache<QString, TCachedPicture> cache(48 * 1024);
    return cache;
}

// Unlisted codes, positive ones included, fall back to the arrow; code 0 is handled by
// setCursorCode.
Qt::CursorShape cursorShapeOf(int code)
{
    switch (code) {
    case -1:
        return Qt::BlankCursor;
    case -3:
        return Qt::CrossCursor;
    case -4:
        return Qt::IBeamCursor;
    case -6:
        return Qt::SizeBDiagCursor;
    case -7:
        return Qt::SizeVerCursor;
    case -8:
        return Qt::SizeFDiagCursor;
    case -9:
        return Qt::SizeHorCursor;
    case -10:
        return Qt::UpArrowCursor;
    case -11:
        return Qt::WaitCursor;
    case -12:
        return Qt::DragMoveCursor;
    case -13:
    case -18:
        return Qt::ForbiddenCursor;
    case -14:
        return Qt::SplitHCursor;
    case -15:
        return Qt::SplitVCursor;
    case -17:
        return Qt::WaitCursor;
    case -19:
        return Qt::BusyCursor;
    case -20:
        return Qt::WhatsThisCursor;
    case -21:
        return Qt::PointingHandCursor;
    case -22:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// The default frame colour of design mode: orange (red 255, green 128, blue 64).
constexpr TColor kFrameOrange = 0x4080FF;
constexpr TColor kFrameYellow = 0x00FFFF;
constexpr qreal kFrameWidth = 2.0;

} // namespace

TAGraphicControl::TAGraphicControl(QWidget* parent)
    : QWidget(parent)
{
    // Painted on the parent's surface: no background of its own.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setMouseTracking(false);
}

TAGraphicControl::~TAGraphicControl() = default;

void TAGraphicControl::SetPictureSource(TPictureSource source)
{
    // Missing callbacks are filled from the defaults, so SystemPictureFile and SkinPictureFile
    // always have a function to call.
    TPictureSource defaults = defaultPictureSource();
    if (!source.systemFile) {
        source.systemFile = defaults.systemFile;
    }
    if (!source.skinFile) {
        source.skinFile = defaults.skinFile;
    }
    pictureSource() = std::move(source);
}

const TPictureSource& TAGraphicControl::PictureSource()
{
    return pictureSource();
}

QString TAGraphicControl::SystemPictureFile(const QString& fileName)
{
    return pictureSource().systemFile(fileName);
}

QString TAGraphicControl::SkinPictureFile(const QString& fileName)
{
    return pictureSource().skinFile(fileName);
}

QImage TAGraphicControl::LoadPicture(const QString& path, quint8 hue)
{
    if (path.isEmpty()) {
        return {};
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        return {};
    }
    // The hue is part of the key, so the same file shifted to two hues is cached twice.
    const QString key = path + u'|' + QString::number(hue);
    const QDateTime modified = info.lastModified();
    if (TCachedPicture* cached = pictureCache().object(key)) {
        // A hit counts only if the file's time and size still match; otherwise the file is decoded
        // again and the insert below replaces the stale entry.
        if (cached->modified == modified && cached->size == info.size()) {
            return cached->image;
        }
    }
    QImage image(path);
    if (image.isNull()) {
        return {};
    }
    // The hue is shifted on straight, unpremultiplied colours; the image is then converted to
    // premultiplied ARGB, the form QPainter blends directly.
    image.convertTo(QImage::Format_ARGB32);
    ShiftHue(image, hue);
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    auto entry = std::make_unique<TCachedPicture>();
    entry->modified = modified;
    entry->size = info.size();
    entry->image = image;
    // The cost is in kilobytes, at least 1: a 256×256 picture (262144 bytes) costs 256 of the
    // cache's 49152. A picture costing more than the whole cache is not kept, but the caller still
    // gets its copy.
    const qsizetype cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    // QCache takes ownership of the entry, hence the release.
    pictureCache().insert(key, entry.release(), cost);
    return image;
}

QStringList TAGraphicControl::StoredProperties() const
{
    const QMetaObject* meta = metaObject();
    // A "StoredProperties" class info overrides the scan. It is a comma-separated list, and empty
    // pieces are dropped: "Left,,Top" gives Left and Top.
    const int info = meta->indexOfClassInfo("StoredProperties");
    if (info >= 0) {
        return QString::fromLatin1(meta->classInfo(info).value()).split(u',', Qt::SkipEmptyParts);
    }
    // Without a list: every stored property from this base class on, in
    // declaration order.
    QStringList names;
    // staticMetaObject is this base class's, so QWidget's own properties are skipped while those
    // of subclasses are included.
    for (int i = staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isStored() && property.isWritable()) {
            names << QString::fromLatin1(property.name());
        }
    }
    return names;
}

bool TAGraphicControl::IsDefaultValue(const char* propertyName) const
{
    const QMetaObject* meta = metaObject();
    const int index = meta->indexOfProperty(propertyName);
    if (index < 0) {
        return false;
    }
    // This builds a whole parentless instance on each call. Without an invokable constructor
    // newInstance gives null, and the property is then treated as not default.
    std::unique_ptr<QObject> fresh(meta->newInstance(nullptr));
    if (!fresh) {
        return false;
    }
    const QMetaProperty property = meta->property(index);
    return property.read(this) == property.read(fresh.get());
}

void TAGraphicControl::setLeft(int left)
{
    move(left, y());
}

void TAGraphicControl::setTop(int top)
{
    move(x(), top);
}

void TAGraphicControl::setWidth(int width)
{
    // Negative sizes are clamped to 0.
    resize(std::max(0, width), height());
}

void TAGraphicControl::setHeight(int height)
{
    resize(width(), std::max(0, height));
}

void TAGraphicControl::setCursorCode(int code)
{
    m_cursorCode = code;
    // Code 0 drops the element's own cursor so the parent's applies.
    if (code == 0) {
        unsetCursor();
    } else {
        setCursor(cursorShapeOf(code));
    }
}

void TAGraphicControl::setUserVisible(bool visible)
{
    if (m_userVisible != visible) {
        m_userVisible = visible;
        update();
    }
}

void TAGraphicControl::setVisibleCondition(TVisibleCondition condition)
{
    if (m_visibleCondition != condition) {
        m_visibleCondition = condition;
        update();
    }
}

void TAGraphicControl::setAutoSize(bool autoSize)
{
    if (m_autoSize != autoSize) {
        m_autoSize = autoSize;
        // The base AdjustSize does nothing; subclasses resize to their content here.
        AdjustSize();
    }
}

void TAGraphicControl::setLocked(bool locked)
{
    if (m_locked != locked) {
        m_locked = locked;
        update();
    }
}

void TAGraphicControl::setFillColor(TColor color)
{
    if (m_fillColor != color) {
        m_fillColor = color;
        update();
    }
}

void TAGraphicControl::setStratAlpha(quint8 alpha)
{
    if (m_stratAlpha != alpha) {
        m_stratAlpha = alpha;
        update();
    }
}

void TAGraphicControl::setEndAlpha(quint8 alpha)
{
    if (m_endAlpha != alpha) {
        m_endAlpha = alpha;
        update();
    }
}

void TAGraphicControl::setGradualStyle(TGradualStyle style)
{
    if (m_gradualStyle != style) {
        m_gradualStyle = style;
        update();
    }
}

void TAGraphicControl::setDesignMode(bool design)
{
    if (m_designMode != design) {
        m_designMode = design;
        // By default this ends in ContentChanged(), which repaints; subclasses may react further.
        DesignModeChanged();
    }
}

void TAGraphicControl::setSelected(bool selected)
{
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

void TAGraphicControl::SetSceneDesignMode(QWidget* root, bool design)
{
    if (!root) {
        return;
    }
    // findChildren returns only descendants, so the root itself is handled separately.
    if (auto* element = qobject_cast<TAGraphicControl*>(root)) {
        element->setDesignMode(design);
    }
    const QList<TAGraphicControl*> elements = root->findChildren<TAGraphicControl*>();
    for (TAGraphicControl* element : elements) {
        element->setDesignMode(design);
    }
}

bool TAGraphicControl::elementVisible() const
{
    // Counts as hidden only when hide() was called explicitly; a child that is merely not shown
    // yet still counts as visible.
    return !(isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void TAGraphicControl::Loaded()
{
    // Auto-size is applied only now, once every property has been read in.
    m_loading = false;
    if (m_autoSize) {
        AdjustSize();
    }
}

void TAGraphicControl::ContentChanged()
{
    update();
}

void TAGraphicControl::AdjustSize() { }

// Draws nothing here; in run mode with an active overlay, paintEvent calls this instead of Paint.
void TAGraphicControl::PaintTo(QPainter& graphics)
{
    Q_UNUSED(graphics);
}

void TAGraphicControl::CreateOverlay()
{
    if (!m_overlayActive) {
        m_overlayActive = true;
        update();
    }
}

void TAGraphicControl::DestroyOverlay()
{
    if (m_overlayActive) {
        m_overlayActive = false;
        update();
    }
}

void TAGraphicControl::PaintOverlay()
{
    // Only this rectangle: the parent repaints its cached background below
    // it, the rest of the scene stays untouched.
    update();
}

void TAGraphicControl::FillBackground(QPainter& graphics) const
{
    // With both alphas at 0 the fill would be invisible, so nothing is drawn.
    if (m_stratAlpha == 0 && m_endAlpha == 0) {
        return;
    }
    const qreal w = width();
    const qreal h = height();
    if (w <= 0 || h <= 0) {
        return;
    }
    const QColor start = ToQColor(m_stratAlpha, m_fillColor);
    const QColor end = ToQColor(m_endAlpha, m_fillColor);
    graphics.save();
    graphics.setPen(Qt::NoPen);
    if (m_gradualStyle == gsRadial) {
        // A rectangle-shaped path gradient: the colour runs along concentric
        // rectangles from the centre to the edges. Each edge's triangle
        // towards the centre is one linear gradient; without anti-aliasing
        // the four triangles meet without seams.
        graphics.setRenderHint(QPainter::Antialiasing, false);
        const QPointF centre(w / 2, h / 2);
        const QPointF corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        const QPointF edgeMiddles[4] = {{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}};
        for (int i = 0; i < 4; ++i) {
            QLinearGradient gradient(centre, edgeMiddles[i]);
            gradient.setColorAt(0, start);
            gradient.setColorAt(1, end);
            QPolygonF triangle;
            // Triangle i joins the centre with corners i and i+1, and its gradient runs from the
            // centre to the middle of that edge.
            triangle << centre << corners[i] << corners[(i + 1) % 4];
            graphics.setBrush(gradient);
            graphics.drawPolygon(triangle);
        }
        graphics.restore();
        return;
    }
    const QRectF box(0, 0, w, h);
    // Every other style is drawn with the brush GradientBrush builds over the whole box.
    graphics.fillRect(box, GradientBrush(m_gradualStyle, start, end, box));
    graphics.restore();
}

QImage TAGraphicControl::RenderToImage(QColor backdrop)
{
    // Only the children flag is passed, so the element's own background is not painted and the
    // backdrop fill shows wherever nothing draws.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(backdrop);
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void TAGraphicControl::Paint(QPainter& graphics)
{
    PaintDecoration(graphics);
}

void TAGraphicControl::PaintDecoration(QPainter& graphics)
{
    // Frame and badges appear only in design mode or on selection, and not on an element that was
    // explicitly hidden.
    if (!elementVisible() || !(m_designMode || m_selected)) {
        return;
    }
    graphics.save();
    if (m_locked) {
        const QImage lock = LoadPicture(SystemPictureFile(QStringLiteral("lock.png")));
        if (!lock.isNull()) {
            graphics.drawImage(kFirstBadge, lock);
        }
    }
    if (!m_userVisible) {
        const QImage hide = LoadPicture(SystemPictureFile(QStringLiteral("Hide.png")));
        if (!hide.isNull()) {
            // When the lock badge takes the first slot, the hidden badge moves to the second.
            graphics.drawImage(m_locked ? kSecondBadge : kFirstBadge, hide);
        }
    }
    QPen pen;
    pen.setWidthF(kFrameWidth);
    // Selection wins over hover, and hover wins over the dashed orange frame.
    if (m_selected) {
        pen.setColor(Qt::white);
        pen.setStyle(Qt::SolidLine);
    } else if (m_mouseOver) {
        pen.setColor(ToQColor(80, kFrameYellow));
        pen.setStyle(Qt::SolidLine);
    } else {
        pen.setColor(ToQColor(100, kFrameOrange));
        pen.setStyle(Qt::DashLine);
    }
    graphics.setRenderHint(QPainter::Antialiasing, false);
    graphics.setPen(pen);
    graphics.setBrush(Qt::NoBrush);
    graphics.drawRect(QRectF(0, 0, width(), height()));
    graphics.restore();
}

void TAGraphicControl::MouseOverChanged()
{
    // Only the design frame depends on hover, so outside design mode nothing is repainted.
    if (m_designMode) {
        update();
    }
}

void TAGraphicControl::DesignModeChanged()
{
    ContentChanged();
}

void TAGraphicControl::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // These hints are set before any Paint; subclasses may switch them off within save/restore.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Design mode always paints the full element, even while an overlay is active.
    if (m_overlayActive && !m_designMode) {
        PaintTo(painter);
        return;
    }
    Paint(painter);
}

void TAGraphicControl::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // The guard makes MouseOverChanged fire once per transition.
    if (!m_mouseOver) {
        m_mouseOver = true;
        MouseOverChanged();
    }
}

void TAGraphicControl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_mouseOver) {
        m_mouseOver = false;
        MouseOverChanged();
    }
}
