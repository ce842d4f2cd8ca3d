// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/ui/TCustomSceneForm.h"

#include "render/ui/TAButton.h"
#include "render/ui/TBImage.h"
#include "render/ui/TBLabel.h"
#include "render/ui/list/TATextImageList.h"

// All nine element pointers start null and the form starts inactive until a subclass creates the
// elements.
TCustomSceneForm::TCustomSceneForm(QObject* parent)
    : QObject(parent)
{
}

TCustomSceneForm::~TCustomSceneForm() = default;

QList<TAGraphicControl*> TCustomSceneForm::SystemElements() const
{
    // Same order as the getters. Entries stay null until the subclass has created the elements.
    return {m_formImage,   m_labelTitle, m_closeButton,   m_prizeImage, m_prizeName,
            m_lotteryTips, m_operatTips, m_textImageList, m_mainButton};
}
