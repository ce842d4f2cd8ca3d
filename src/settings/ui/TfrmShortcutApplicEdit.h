// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "设置快捷应用": binds F-keys (alone, with Ctrl, Shift or both) to a scene
// template, a background picture, a piece of music (once or looping) or a
// document or program. Edits the lines of "ShortCutApplic".
class TfrmShortcutApplicEdit : public QDialog
{
    Q_OBJECT

public:
    // The type choice, in the order offered.
    enum TType {
        atTemplate,
        atBackground,
        atMusic,
        atOpenFile,
    };
    // A file dialog for the type; empty when cancelled.
    using TBrowseFunc = std::function<QString(TType type)>;

    explicit TfrmShortcutApplicEdit(QWidget* parent = nullptr);

    // Runs the dialog over the lines; on OK they are replaced. The options'
    // advanced page preselects atTemplate, its music page atMusic.
    static bool Edit(QStringList& lines, const QStringList& templateNames, TType type, QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    QStringList lines() const;
    void setTemplateNames(const QStringList& names) { m_templateNames = names; }
    void setType(TType type);
    void setHooks(TShowMessage message, TConfirmQuestion confirm, TBrowseFunc browse);

    void Add();
    void DeleteRow();
    void ClearAll();
    void Browse();
    void accept() override;

    QTreeWidget* list() const { return m_list; }
    QComboBox* typeChoice() const { return m_type; }
    QComboBox* keyChoice() const { return m_key; }
    QComboBox* templateChoice() const { return m_template; }
    QLineEdit* fileEdit() const { return m_file; }
    QCheckBox* loopCheck() const { return m_loop; }
    QLabel* argumentLabel() const { return m_argumentLabel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void typeChanged();
    void appendRow(const QString& action, const QString& key);

    TShowMessage m_message;
    TConfirmQuestion m_confirm;
    TBrowseFunc m_browse;
    QStringList m_templateNames;
    QTreeWidget* m_list = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_key = nullptr;
    QLabel* m_argumentLabel = nullptr;
    QComboBox* m_template = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browseButton = nullptr;
    QCheckBox* m_loop = nullptr;
};
