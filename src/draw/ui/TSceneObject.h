// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/ui/ISceneHost.h"
#include "draw/ui/TSceneEnvironment.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class IDrawCommands;
class ISceneTemplateReader;
class TAGraphicControl;
class TALabel;
class TBImage;
class TDrawTask;
class TSceneForm;
class QWidget;
struct TSystemSettings;

// Role: the scene, the owner of everything on the draw screen. It holds the
// panel that fills the host form, the background picture on it, the draw
// window (TSceneForm) with its nine system elements, the custom elements of
// the loaded template, and the draw task that runs on the window. It loads,
// scales and skins; it does not run the draw: the operator's commands go
// straight to the task through commands(). The program's scene (TMainScene)
// and the designer each create one.
//
// The background picture sits on the panel but belongs to the scene object:
// it is neither a system nor a custom element, so templates and scaling
// leave it alone.
class TSceneObject : public QObject
{
    Q_OBJECT

public:
    TSceneObject(QWidget* hostForm, const TSceneEnvironment& env, QObject* parent = nullptr);
    ~TSceneObject() override;

    // The windows around the scene; nullptr restores the default host, which
    // declines every dialog.
    void setHost(ISceneHost* host);
    ISceneHost* host() const { return m_host; }
    // The template stream codec (the scene starts with the real one);
    // nullptr makes every template count as missing (the default titles and
    // the default system state).
    void setTemplateReader(ISceneTemplateReader* reader) { m_templateReader = reader; }

    QWidget* hostForm() const { return m_hostForm; }
    // Puts the panel on another form (the main window or the second-monitor
    // window); the next LoadScene() sizes it.
    void setHostForm(QWidget* form);
    QWidget* panel() const { return m_panel; }
    TBImage* background() const { return m_background; }
    TSceneForm* sceneForm() const { return m_form.get(); }
    // The draw task; nullptr when the environment cannot draw (a preview).
    TDrawTask* task() const { return m_task.get(); }

    // The nine system elements in creation order, and every other graphic
    // element on the panel (the background excepted), back to front.
    const QList<TAGraphicControl*>& SystemElements() const { return m_systemElements; }
    QList<TAGraphicControl*> CustomElements() const;

    // The template file name inside the template folder, and the background
    // picture (a name in the media folder or a full path). The opener sets
    // both from the settings "SceneTemplate" and "BackgroundPicture".
    QString templateName() const { return m_templateName; }
    void setTemplateName(const QString& name) { m_templateName = name; }
    QString backgroundPictureName() const { return m_backgroundPictureName; }
    void setBackgroundPictureName(const QString& name) { m_backgroundPictureName = name; }

    // The designer's scene: no sound, no main window, no custom element
    // visibility, at most ten names per prize in the winner texts.
    bool designMode() const { return m_designMode; }
    virtual void setDesignMode(bool on);
    // Sizes the panel to the host form, lays the draw window out, loads the
    // template and scales everything to the host form's size.
    virtual void LoadScene();

    // Loads the background, applies the draw window's skin and, with
    // reload, loads the scene.
    void ApplyAppearance(bool reload);
    // 0 stretch, 1 actual size, 2 fit width, 3 fit height.
    void SetBackgroundMode(int mode);
    void LoadBackground();
    void UpdateCustomVisibility();
    void RefreshWinnerTexts();
    // The designer's sample draw window.
    void DesignPreview();

    void BringToFrontByName(const QStringList& names);
    void BringSystemButtonsToFront();
    void SendBackgroundToBack();

    // --- the template step (the template reader works through these) -----
    // Frees the custom elements, then reads the template file, or without
    // one shows the default titles and the default system state. False with
    // the reader's reason for a damaged file.
    bool LoadTemplate(const QString& fileName, QString* error);
    void FreeCustomElements();
    // Writes the scene as a template file (the designer's save); moves
    // nothing on the panel.
    bool SaveTemplate(const QString& fileName, QString* error) const;
    // Gives an element created on the panel what the scene hands its
    // elements: a text element's placeholder values.
    void AdoptElement(TAGraphicControl& element) const;
    // "MainTitle" and "SubTitle": the two titles of a scene without template.
    void CreateDefaultTitles();
    // The system elements' stored properties as they were before the first
    // template was read, and the panel size they were taken at.
    bool hasDefaultSystemState() const { return m_defaultState.has_value(); }
    void SaveDefaultSystemState();
    void RestoreDefaultSystemState();
    // Scales every element from the panel's current size to width × height
    // and gives the panel that size.
    void ScaleElements(int width, int height);

    // The operator's commands: the draw task's, or for a scene without a
    // task commands that do nothing but close the draw window.
    IDrawCommands& commands() const;

private:
    struct TElementState
    {
        QString Name;
        QList<QPair<QByteArray, QVariant>> Properties;
    };
    struct TSystemState
    {
        QSize PanelSize;
        QList<TElementState> Elements;
    };

    TSystemSettings& settings() const;
    TALabel* makeTitle(const QString& name, const QString& caption, int points, qint32 color, int top, int height);

    TSceneEnvironment m_env;
    ISceneHost m_defaultHost;
    ISceneHost* m_host = &m_defaultHost;
    ISceneTemplateReader* m_templateReader = nullptr;
    QPointer<QWidget> m_hostForm;
    QPointer<QWidget> m_panel;
    TBImage* m_background = nullptr;
    std::unique_ptr<TSceneForm> m_form;
    std::unique_ptr<TDrawTask> m_task;
    mutable std::unique_ptr<IDrawCommands> m_idleCommands;
    QList<TAGraphicControl*> m_systemElements;
    QString m_templateName;
    QString m_backgroundPictureName;
    bool m_designMode = false;
    std::optional<TSystemState> m_defaultState;
};
