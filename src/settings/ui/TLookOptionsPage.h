// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ui/TOptionsServices.h"

#include <QPixmap>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TfrmPublic;
class TfrmSceneOptionSetup;
class TTemplateManager;
struct TSystemSettings;

// "界面(&G)": skin, background, titles, the task bar, the second monitor and
// the scene template with its preview. The skin, hue, picture mode, titles
// and hidden elements go to the settings and the main window at once (the
// dialog puts them back on Cancel); the rest waits for store.
class TLookOptionsPage : public QWidget
{
    Q_OBJECT

public:
    TLookOptionsPage(TfrmPublic& data, const TOptionsServices& services, const TOptionsPrompts& prompts,
                     TfrmSceneOptionSetup* sceneOptions, QWidget* parent);

    void load(const TSystemSettings& s);
    void store(TSystemSettings& s) const;

    // The scene preview redrawn, or only scaled to its frame.
    void redrawScenePreview();
    void showScenePreview();
    // The last scene drawn, the background of the other pages' previews.
    const QPixmap& sceneShot() const { return m_sceneShot; }
    void forgetSceneShot() { m_sceneShot = QPixmap(); }

    TTemplateManager* templates() const { return m_templates; }
    QComboBox* skinBox() const { return m_skin; }
    QSlider* hueBar() const { return m_hue; }
    QComboBox* backgroundBox() const { return m_background; }
    QComboBox* pictureModeBox() const { return m_pictureMode; }
    QLineEdit* mainTitleEdit() const { return m_mainTitle; }
    QLineEdit* subTitleEdit() const { return m_subTitle; }
    QComboBox* hideTaskBarBox() const { return m_hideTaskBar; }
    QCheckBox* expandMonitorBox() const { return m_expandMonitor; }
    QComboBox* templateBox() const { return m_template; }
    QPushButton* editTemplateButton() const { return m_btEditTemplate; }
    QLabel* scenePreview() const { return m_scenePreview; }

private:
    void reloadMainScene();

    TfrmPublic& m_data;
    const TOptionsServices& m_services;
    const TOptionsPrompts& m_prompts;
    TfrmSceneOptionSetup* m_sceneOptions;
    TTemplateManager* m_templates = nullptr;
    QPixmap m_sceneShot;
    bool m_loading = false;

    QComboBox* m_skin = nullptr;
    QSlider* m_hue = nullptr;
    QComboBox* m_background = nullptr;
    QComboBox* m_pictureMode = nullptr;
    QLineEdit* m_mainTitle = nullptr;
    QLineEdit* m_subTitle = nullptr;
    QComboBox* m_hideTaskBar = nullptr;
    QCheckBox* m_expandMonitor = nullptr;
    QComboBox* m_template = nullptr;
    QPushButton* m_btEditTemplate = nullptr;
    QLabel* m_scenePreview = nullptr;
};
