// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/ui/SceneGeometry.h"

#include <QList>
#include <QObject>
#include <QRect>

class TAButton;
class TAGraphicControl;
class TATextImageList;
class TBImage;
class TBLabel;

// Role: the base of the draw window (TSceneForm), and all that the scene's
// template code and the designer need of it: the nine system elements, their
// positions in "HideSceneObjects" and the frame geometry. The elements live
// on the scene panel (which owns them); this object only points at them.
// TSceneForm creates them and gives the five operations below their meaning.
class TCustomSceneForm : public QObject
{
    Q_OBJECT

public:
    // Positions of the elements in the setting "HideSceneObjects".
    static constexpr int kHideFormImage = 1;
    static constexpr int kHidePrizeName = 2;
    static constexpr int kHidePrizeImage = 3;
    static constexpr int kHideLabelTitle = 4;
    static constexpr int kHideLotteryTips = 5;
    static constexpr int kHideOperatTips = 6;
    static constexpr int kHideMainButton = 7;
    static constexpr int kSystemElementCount = 9;

    explicit TCustomSceneForm(QObject* parent = nullptr);
    ~TCustomSceneForm() override;

    // Shows the elements (a task is open) or hides them.
    virtual void setActive(bool active) = 0;
    // The default geometry of a scene without template.
    virtual void Layout() = 0;
    // Fonts, colours, pictures and list configuration from the settings.
    virtual void ApplySkin() = 0;
    virtual void OpenTask() = 0;
    virtual void CloseTask() = 0;

    bool active() const { return m_active; }

    // The frame that Layout() computed.
    int FrameTop() const { return m_frame.Top; }
    int FrameLeft() const { return m_frame.Left; }
    int FrameWidth() const { return m_frame.Width; }
    int FrameHeight() const { return m_frame.Height; }

    // The nine system elements, in creation order.
    TBImage* FormImage() const { return m_formImage; }
    TBLabel* LabelTitle() const { return m_labelTitle; }
    TAButton* CloseButton() const { return m_closeButton; }
    TBImage* PrizeImage() const { return m_prizeImage; }
    TBLabel* PrizeName() const { return m_prizeName; }
    TBLabel* LotteryTips() const { return m_lotteryTips; }
    TBLabel* OperatTips() const { return m_operatTips; }
    TATextImageList* TextImageList() const { return m_textImageList; }
    TAButton* MainButton() const { return m_mainButton; }
    QList<TAGraphicControl*> SystemElements() const;

protected:
    bool m_active = false;
    SceneGeometry::TFrame m_frame;

    TBImage* m_formImage = nullptr;
    TBLabel* m_labelTitle = nullptr;
    TAButton* m_closeButton = nullptr;
    TBImage* m_prizeImage = nullptr;
    TBLabel* m_prizeName = nullptr;
    TBLabel* m_lotteryTips = nullptr;
    TBLabel* m_operatTips = nullptr;
    TATextImageList* m_textImageList = nullptr;
    TAButton* m_mainButton = nullptr;
};
