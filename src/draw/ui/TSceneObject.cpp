// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/ui/TSceneObject.h"

#include "core/settings/TSystemSettings.h"
#include "draw/task/IDrawCommands.h"
#include "draw/task/TDrawTask.h"
#include "draw/ui/ISceneTemplateReader.h"
#include "draw/ui/SceneGeometry.h"
#include "draw/ui/TSceneForm.h"
#include "draw/ui/TSceneTemplate.h"
#include "render/TAEffect.h"
#include "render/TFont.h"
#include "render/ui/TAButton.h"
#include "render/ui/TALabel.h"
#include "render/ui/TATextControl.h"
#include "render/ui/TBImage.h"
#include "render/ui/list/TATextImageList.h"

#include <QFileInfo>
#include <QMetaProperty>
#include <QWidget>

namespace {

// Fill colour that SetBackgroundMode gives the background picture on every call, whatever the
// mode.
constexpr TColor kMaroon = 0x000080;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kYellow = 0x00FFFF;

// An empty path fails here without asking the file system, and a directory fails
// QFileInfo::isFile, so only an existing regular file passes.
bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// One function-local codec that every scene object shares. It is built on first use and serves as
// each scene's template reader until setTemplateReader replaces it.
TSceneTemplate& templateCodec()
{
    static TSceneTemplate codec;
    return codec;
}

} // namespace

// The background is created on the panel before the form builds its system elements, so it starts
// beneath them. The form receives m_host while it still points at m_defaultHost; setHost later
// hands it the real host. A task exists only when the environment can draw, and the form is its
// view.
TSceneObject::TSceneObject(QWidget* hostForm, const TSceneEnvironment& env, QObject* parent)
    : QObject(parent)
    , m_env(env)
    , m_hostForm(hostForm)
{
    Q_ASSERT(hostForm);
    m_templateReader = &templateCodec();
    // The names are copied once from the settings here; later settings changes reach the scene
    // only through setTemplateName and setBackgroundPictureName.
    m_templateName = settings().SceneTemplate;
    m_backgroundPictureName = settings().BackgroundPicture;

    m_panel = new QWidget(hostForm);
    m_panel->setObjectName(QStringLiteral("ScenePanel"));
    m_panel->setGeometry(0, 0, hostForm->width(), hostForm->height());
    m_background = new TBImage(m_panel);
    m_background->setObjectName(QStringLiteral("BackgroundImage"));
    m_background->setCName(QStringLiteral("背景图片"));
    m_background->hide();

    m_form = std::make_unique<TSceneForm>(m_panel, m_env, m_host);
    // Snapshot of the form's system elements. CustomElements and ScaleElements tell elements apart
    // by this list.
    m_systemElements = m_form->SystemElements();
    if (m_env.canDraw()) {
        m_task = std::make_unique<TDrawTask>(m_env.draw, *m_form);
        m_form->setTask(m_task.get());
    }
    connect(m_form.get(), &TSceneForm::SceneStateChanged, this, &TSceneObject::UpdateCustomVisibility);
    // The scene starts inactive, so shownByRule hides rule-driven elements until a task opens.
    m_form->setActive(false);
    m_panel->show();
}

TSceneObject::~TSceneObject()
{
    // The task talks to the form, the form points at the panel's elements.
    m_form->setTask(nullptr);
    // The task goes first because it calls into the form. The idle commands hold a reference to
    // the form, so they go before it too. Deleting the panel also deletes the background and every
    // element on it. If the host form has already destroyed the panel, the QPointer is null and
    // the delete does nothing.
    m_task.reset();
    m_idleCommands.reset();
    delete m_panel.data();
    m_form.reset();
}

// A scene without settings shares one static default object. Writes such as LoadScene clearing
// SceneTemplate land in that shared object.
TSystemSettings& TSceneObject::settings() const
{
    if (m_env.draw.settings) {
        return *m_env.draw.settings;
    }
    static TSystemSettings defaults;
    return defaults;
}

void TSceneObject::setHost(ISceneHost* host)
{
    // A null host falls back to the default host, and the form always gets the same pointer as the
    // scene.
    m_host = host ? host : &m_defaultHost;
    m_form->setHost(m_host);
}

void TSceneObject::setHostForm(QWidget* form)
{
    // Nothing happens when the form is null, when the panel is gone, or when the panel is already
    // on that form. Elements move with the panel but are not rescaled until the next LoadScene.
    if (!form || !m_panel || form == m_hostForm) {
        return;
    }
    m_hostForm = form;
    m_panel->setParent(form);
    m_panel->setGeometry(0, 0, form->width(), form->height());
    m_panel->show();
}

QList<TAGraphicControl*> TSceneObject::CustomElements() const
{
    QList<TAGraphicControl*> custom;
    if (!m_panel) {
        return custom;
    }
    // Direct children only, so widgets nested inside an element are never counted as elements.
    const QList<TAGraphicControl*> all = m_panel->findChildren<TAGraphicControl*>(Qt::FindDirectChildrenOnly);
    for (TAGraphicControl* element : all) {
        if (element != m_background && !m_systemElements.contains(element)) {
            custom << element;
        }
    }
    return custom;
}

void TSceneObject::setDesignMode(bool on)
{
    m_designMode = on;
    // Design mode is passed to the form and, when present, to the task, so all three agree.
    m_form->setDesignMode(on);
    if (m_task) {
        m_task->setDesignMode(on);
    }
}

// --- scene load --------------------------------------------------------------

void TSceneObject::LoadScene()
{
    // Both are QPointers, which become null once their widgets are destroyed.
    if (!m_panel || !m_hostForm) {
        return;
    }
    const int width = m_hostForm->width();
    const int height = m_hostForm->height();
    m_panel->setGeometry(0, 0, width, height);
    SetBackgroundMode(settings().BackPictureMode);
    // The layout runs before the template, so the template's stored properties for the system
    // elements override the layout.
    m_form->Layout();

    QString error;
    // With an empty template name, LoadTemplate takes its default-titles branch, so a cleared name
    // loads without error.
    if (!LoadTemplate(m_env.draw.paths.TemplatePath + m_templateName, &error)) {
        m_host->showMessage(QStringLiteral("场景模板\"") + m_templateName
                            + QStringLiteral("\"载入失败！请退出软件重新运行一次\n错误信息\"") + error + u'"');
        // Both names: the scene loads again on every move and resize, and
        // the message must not come back each time.
        settings().SceneTemplate.clear();
        m_templateName.clear();
    }
    UpdateCustomVisibility();
    // Scaling runs from the panel's size after the template step to the host form's size. That
    // size is the template panel's stored size, or the default state's size. For example, a
    // template saved at 1920×1080 shown on a 1280×720 form scales every element by two thirds.
    ScaleElements(width, height);
    // The list rectangle is taken after scaling, so ApplyListArea restores the list to scaled
    // coordinates.
    m_form->setNormalListRect(m_form->TextImageList()->geometry());
    m_form->ApplyListArea();
}

bool TSceneObject::LoadTemplate(const QString& fileName, QString* error)
{
    // Custom elements are freed on every path, including the template-less one.
    FreeCustomElements();
    // A missing reader, a missing file or an empty name all count as no template. A previously
    // saved default state is restored, which undoes the system-element changes an earlier template
    // made.
    if (!m_templateReader || !isFile(fileName) || m_templateName.isEmpty()) {
        CreateDefaultTitles();
        if (m_defaultState) {
            RestoreDefaultSystemState();
        }
        return true;
    }
    // The default state is saved only once, before the first template is read, so it always holds
    // the pre-template properties.
    if (!m_defaultState) {
        SaveDefaultSystemState();
    }
    return m_templateReader->ReadTemplate(*this, fileName, error);
}

bool TSceneObject::SaveTemplate(const QString& fileName, QString* error) const
{
    // Saving always goes through TSceneTemplate, whatever reader is installed.
    return TSceneTemplate::SaveTemplate(*this, fileName, error);
}

void TSceneObject::FreeCustomElements()
{
    const QList<TAGraphicControl*> custom = CustomElements();
    // The loop walks a copy of the list, so deleting each child, which removes it from the panel,
    // does not disturb the iteration.
    for (qsizetype i = custom.size() - 1; i >= 0; --i) {
        delete custom.at(i);
    }
}

TALabel* TSceneObject::makeTitle(const QString& name, const QString& caption, int points, qint32 color, int top,
                                 int height)
{
    // The title spans the host form's width and is centred. AdoptElement makes the form resolve
    // the caption's placeholders.
    auto* title = new TALabel(m_panel);
    AdoptElement(*title);
    title->setObjectName(name);
    title->setCName(QStringLiteral("文字"));
    title->setAlignment(taCenter);
    TAEffect effect;
    effect.shadow().setEnabled(true);
    title->setEffect(effect);
    TFont font;
    font.setName(QStringLiteral("黑体"));
    font.setSize(points);
    font.setStyle(fsBold);
    font.setColor(color);
    title->setTextFont(font);
    title->setCaption(caption);
    title->setGeometry(0, top, m_hostForm ? m_hostForm->width() : m_panel->width(), height);
    title->show();
    title->raise();
    return title;
}

void TSceneObject::CreateDefaultTitles()
{
    const TALabel* main = makeTitle(QStringLiteral("MainTitle"), QStringLiteral("{主标题}"), 35, kWhite, 40, 60);
    // The subtitle starts one pixel below the main title: 40 + 60 + 1 = 101, with a height of 50.
    makeTitle(QStringLiteral("SubTitle"), QStringLiteral("{副标题}"), 30, kYellow, main->y() + main->height() + 1, 50);
}

void TSceneObject::SaveDefaultSystemState()
{
    TSystemState state;
    state.PanelSize = m_panel->size();
    for (const TAGraphicControl* element : std::as_const(m_systemElements)) {
        TElementState saved;
        saved.Name = element->objectName();
        const QMetaObject* meta = element->metaObject();
        // Stored names without a matching Qt property are skipped. The saved list follows
        // m_systemElements' order, which RestoreDefaultSystemState relies on by index.
        for (const QString& name : element->StoredProperties()) {
            const QByteArray key = name.toLatin1();
            const int index = meta->indexOfProperty(key.constData());
            if (index >= 0) {
                saved.Properties.append({key, meta->property(index).read(element)});
            }
        }
        state.Elements << saved;
    }
    m_defaultState = state;
}

void TSceneObject::RestoreDefaultSystemState()
{
    if (!m_defaultState) {
        return;
    }
    // Elements are matched by index only; the saved Name is not compared.
    for (qsizetype i = 0; i < m_systemElements.size() && i < m_defaultState->Elements.size(); ++i) {
        TAGraphicControl* element = m_systemElements.at(i);
        for (const auto& [key, value] : std::as_const(m_defaultState->Elements.at(i).Properties)) {
            element->setProperty(key.constData(), value);
        }
    }
    // The geometry above belongs to the size the state was taken at; the
    // scene load scales it from there.
    m_panel->resize(m_defaultState->PanelSize);
}

void TSceneObject::ScaleElements(int width, int height)
{
    const QSize from = m_panel->size();
    const QSize to(width, height);
    // With equal sizes nothing moves. The background is in neither list, so SetBackgroundMode
    // sizes it instead.
    if (from == to) {
        return;
    }
    m_panel->resize(to);
    QList<TAGraphicControl*> elements = m_systemElements;
    elements << CustomElements();
    for (TAGraphicControl* element : std::as_const(elements)) {
        const bool button = qobject_cast<TAButton*>(element) != nullptr;
        element->setGeometry(SceneGeometry::ScaledBounds(element->geometry(), from, to, element->autoSize(), button));
    }
}

// --- appearance ---------------------------------------------------------------

void TSceneObject::ApplyAppearance(bool reload)
{
    LoadBackground();
    m_form->ApplySkin();
    if (reload) {
        LoadScene();
    }
}

void TSceneObject::SetBackgroundMode(int mode)
{
    // The background covers the host form, or the panel when the host form is gone.
    const QSize size = m_hostForm ? m_hostForm->size() : m_panel->size();
    m_background->setGeometry(0, 0, size.width(), size.height());
    m_background->setFillColor(kMaroon);
    m_background->setStratAlpha(100);
    m_background->setEndAlpha(100);
    m_background->setAutoSize(false);
    switch (mode) {
    case 0:
        m_background->setStretch(true);
        m_background->setProportional(false);
        break;
    case 1:
        // Mode 1 leaves the proportional and fit settings as the previous mode set them. Unknown
        // modes leave every stretch setting unchanged.
        m_background->setStretch(false);
        break;
    case 2:
        m_background->setStretch(true);
        m_background->setProportional(true);
        m_background->setFitMode(TACustomImage::kFitWidth);
        break;
    case 3:
        m_background->setStretch(true);
        m_background->setProportional(true);
        m_background->setFitMode(TACustomImage::kFitHeight);
        break;
    default:
        break;
    }
}

void TSceneObject::LoadBackground()
{
    m_background->hide();
    // The media folder is tried first; otherwise the name is used as a full path.
    QString file = m_env.draw.paths.MediaPath + m_backgroundPictureName;
    if (!isFile(file)) {
        file = m_backgroundPictureName;
    }
    // When the picture is missing, the background stays hidden and the host is not told.
    if (!m_backgroundPictureName.isEmpty() && isFile(file)) {
        m_background->setPictureName(file);
        m_background->show();
        m_host->setBackdropPicture(file);
    }
}

void TSceneObject::UpdateCustomVisibility()
{
    // In the designer, custom elements keep whatever visibility they have.
    if (m_designMode) {
        return;
    }
    // Each custom element decides for itself from the scene state derived from the window's
    // activity and the winner window.
    const TSceneState state = SceneStateOf(m_form->active(), m_host->winnerWindowVisible());
    const QList<TAGraphicControl*> custom = CustomElements();
    for (TAGraphicControl* element : custom) {
        element->setVisible(element->VisibleIn(state));
    }
}

void TSceneObject::RefreshWinnerTexts()
{
    m_form->RefreshWinnerTexts();
}

void TSceneObject::DesignPreview()
{
    // Design mode is set first, so the form and task open in the designer's manner.
    setDesignMode(true);
    m_form->OpenTask();
    TSceneForm& form = *m_form;
    form.setTitleCaption(QStringLiteral("正在抽取三等奖"));
    form.setPrizeNameCaption(QStringLiteral("奖品：精美礼品"));
    form.setPrizeTipsCaption(QStringLiteral("三等奖名额10名 已抽取5名 还剩5名"));
    form.setOperatTipsCaption(QStringLiteral("本轮将抽取5个中奖名额,请按空格键开始抽奖"));
    form.setMainButtonCaption(QStringLiteral("开始"));
    form.setPrizePicture(m_env.draw.paths.PrizePath + QStringLiteral("[默认图片].png"));
    form.setListItems({{QStringLiteral("抽奖文字图片"), QString()}, {QStringLiteral("(显示区域)"), QString()}});
    form.setListFontSize(TSceneForm::kListFontSize);
    // Outside the designer's element mode the list shows its items through
    // the overlay only.
    form.UpdateOverlay(false);
}

void TSceneObject::BringToFrontByName(const QStringList& names)
{
    if (!m_panel) {
        return;
    }
    const QList<TAGraphicControl*> all = m_panel->findChildren<TAGraphicControl*>(Qt::FindDirectChildrenOnly);
    // Names are raised in list order, so the last name found ends on top. Missing names are
    // skipped, and for a repeated object name only the first match is raised.
    for (const QString& name : names) {
        for (TAGraphicControl* element : all) {
            if (element != m_background && element->objectName() == name) {
                element->raise();
                break;
            }
        }
    }
}

void TSceneObject::BringSystemButtonsToFront()
{
    m_form->CloseButton()->raise();
    // The main button is raised after the close button, so it ends up above it.
    m_form->MainButton()->raise();
}

void TSceneObject::SendBackgroundToBack()
{
    m_background->lower();
}

void TSceneObject::AdoptElement(TAGraphicControl& element) const
{
    // Only text controls receive a placeholder source; other elements are left as they are.
    if (auto* text = qobject_cast<TATextControl*>(&element)) {
        text->setPlaceholderSource(m_form.get());
    }
}

// --- the draw commands -----------------------------------------------------------

namespace {

// Without a task the close button and the close command still hide the
// draw window.
class TFormOnlyCommands : public TIdleDrawCommands
{
public:
    explicit TFormOnlyCommands(TSceneForm& form)
        : m_form(form)
    {
    }
    // Only closing is overridden; every other command keeps TIdleDrawCommands' behaviour.
    void CloseTask() override { m_form.CloseTask(); }

private:
    TSceneForm& m_form;
};

} // namespace

IDrawCommands& TSceneObject::commands() const
{
    if (m_task) {
        return *m_task;
    }
    // The form-only commands are created on first use and kept, so each call returns the same
    // object. It holds a reference to the form, which is why the destructor resets it before the
    // form.
    if (!m_idleCommands) {
        m_idleCommands = std::make_unique<TFormOnlyCommands>(*m_form);
    }
    return *m_idleCommands;
}
