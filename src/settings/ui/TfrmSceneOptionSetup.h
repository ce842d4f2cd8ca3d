// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
struct TSystemSettings;

// "界面选项": which elements of the draw window are hidden and how its title
// and prize texts read. OK writes "HideSceneObjects" and "SceneTextOption"
// into the settings record at once (memory only; the options dialog's cancel
// takes them back).
class TfrmSceneOptionSetup : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kElementCount = 7;

    explicit TfrmSceneOptionSetup(QWidget* parent = nullptr);

    void LoadFrom(const TSystemSettings& settings);
    void StoreInto(TSystemSettings& settings) const;

    QCheckBox* element(int position) const { return m_elements[position - 1]; }
    QComboBox* titleFormat() const { return m_titleFormat; }
    QComboBox* prizeFormat() const { return m_prizeFormat; }
    QCheckBox* replaceWords() const { return m_replaceWords; }

private:
    QCheckBox* m_elements[kElementCount] = {};
    QComboBox* m_titleFormat = nullptr;
    QComboBox* m_prizeFormat = nullptr;
    QCheckBox* m_replaceWords = nullptr;
};
