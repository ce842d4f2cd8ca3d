// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QWidget;
struct TSystemSettings;

// "中奖名单选项": when and how the winner list shows, its area on the screen,
// its pictures and its title. OK only closes; the options dialog takes the
// values when it commits. Cancel puts back the values the dialog opened with.
class TfrmWinnerOptionSetup : public QDialog
{
    Q_OBJECT

public:
    TfrmWinnerOptionSetup(const QString& customMediaPath, QWidget* parent = nullptr);

    void LoadFrom(const TSystemSettings& settings);
    void StoreInto(TSystemSettings& settings) const;
    // Refills both picture lists from the custom media folder.
    void FillPictures();

    int exec() override;

    QComboBox* kind() const { return m_kind; }
    QComboBox* mode() const { return m_mode; }
    QSpinBox* rollStep() const { return m_rollStep; }
    QCheckBox* topStop() const { return m_topStop; }
    QSpinBox* widthRatio() const { return m_widthR; }
    QSpinBox* heightRatio() const { return m_heightR; }
    QSpinBox* offsetX() const { return m_x; }
    QSpinBox* offsetY() const { return m_y; }
    QSpinBox* imageWidth() const { return m_imageWidth; }
    QCheckBox* captionVisible() const { return m_captionVisible; }
    QComboBox* topPicture() const { return m_topPicture; }
    QComboBox* bottomPicture() const { return m_bottomPicture; }
    QComboBox* titleFormat() const { return m_titleFormat; }
    // The frame that shows the winner area; the area in its coordinates.
    QWidget* areaFrame() const { return m_area; }
    QRect areaRect() const;

private:
    void pickPicture(QComboBox* target);

    QString m_folder;
    QComboBox* m_kind = nullptr;
    QComboBox* m_mode = nullptr;
    QSpinBox* m_rollStep = nullptr;
    QCheckBox* m_topStop = nullptr;
    QSpinBox* m_widthR = nullptr;
    QSpinBox* m_heightR = nullptr;
    QSpinBox* m_x = nullptr;
    QSpinBox* m_y = nullptr;
    QSpinBox* m_imageWidth = nullptr;
    QCheckBox* m_captionVisible = nullptr;
    QComboBox* m_topPicture = nullptr;
    QComboBox* m_bottomPicture = nullptr;
    QComboBox* m_titleFormat = nullptr;
    QWidget* m_area = nullptr;
};
