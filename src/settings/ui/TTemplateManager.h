// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ui/TOptionsServices.h"

#include <QObject>

#include <functional>

class QComboBox;
class QMenu;
class QPushButton;
class TfrmPublic;

// The scene templates of the look page: the choice, "编辑模板(&E)",
// "新建模板" and the menu of "模板管理", each with its prompts.
class TTemplateManager : public QObject
{
    Q_OBJECT

public:
    // choice: the template box it fills; editButton and menu are enabled
    // with a choice; background: the picture the designer opens on;
    // changed: a template was made, copied, renamed, imported or removed.
    TTemplateManager(TfrmPublic& data, const TOptionsServices& services, const TOptionsPrompts& prompts,
                     QComboBox* choice, QPushButton* editButton, QComboBox* background, std::function<void()> changed,
                     QObject* parent = nullptr);

    QMenu* menu() const { return m_menu; }
    // True while the choice is being refilled.
    bool filling() const { return m_filling; }

    // Refills the choice from the folder and selects select, or the first.
    void fill(const QString& select);
    QString current() const;
    void updateActions();

    void NewTemplate();
    void EditTemplate();
    void CopyTemplate();
    void DeleteTemplate();
    void RenameTemplate();
    void ExportTemplate();
    void ImportIntoCurrentTemplate();
    void ImportAsNewTemplate();

private:
    bool askNewName(const QString& caption, const QString& prompt, QString* name, const QString& initial = {});
    QString folder() const;
    QWidget* window() const;

    TfrmPublic& m_data;
    const TOptionsServices& m_services;
    const TOptionsPrompts& m_prompts;
    QComboBox* m_choice;
    QPushButton* m_edit;
    QComboBox* m_background;
    std::function<void()> m_changed;
    QMenu* m_menu = nullptr;
    bool m_filling = false;
};
