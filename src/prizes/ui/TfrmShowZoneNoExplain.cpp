// SPDX-License-Identifier: GPL-3.0-or-later
#include "prizes/ui/TfrmShowZoneNoExplain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TfrmShowZoneNoExplain::TfrmShowZoneNoExplain(const QString& systemMediaPath, QWidget* parent)
    : QDialog(parent)
    , m_picture(new QLabel(this))
{
    setObjectName(QStringLiteral("TfrmShowZoneNoExplain"));
    setWindowTitle(QStringLiteral("抽奖名单区号说明"));
    m_picture->setObjectName(QStringLiteral("imgExplain"));
    // The label keeps the picture's fixed size whether or not the picture loads, so the text
    // fallback shows in the same frame.
    m_picture->setFixedSize(kPictureWidth, kPictureHeight);
    m_picture->setAlignment(Qt::AlignCenter);
    // The file name is joined to systemMediaPath with no separator added, so the path must end
    // with one.
    const QPixmap picture(systemMediaPath + QStringLiteral("ZoneNoExplain.png"));
    if (picture.isNull()) {
        // A program folder without its pictures still explains in words.
        m_picture->setWordWrap(true);
        m_picture->setText(QStringLiteral("请在“抽奖名单管理”中点击“设置区号”按钮，为抽奖名单批量设置“区号”。"));
    } else {
        m_picture->setPixmap(picture);
    }
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
