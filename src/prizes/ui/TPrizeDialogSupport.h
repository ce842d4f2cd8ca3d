// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

// The message box and yes/no question of the prize dialogs: the shared boxes
// unless a caller (or a test) installs its own.
class TPrizeMessages
{
public:
    void setHooks(TShowMessage show, TConfirmQuestion confirm)
    {
        m_show = std::move(show);
        m_confirm = std::move(confirm);
    }
    void notice(const QString& text, QWidget* parent) const;
    bool confirm(const QString& text, QWidget* parent) const;

private:
    TShowMessage m_show;
    TConfirmQuestion m_confirm;
};

// The prize picture preview: the picture scaled into the frame with its
// proportions kept, over a drawn placeholder when there is none.
class TPrizePicturePreview : public QWidget
{
    Q_OBJECT

public:
    explicit TPrizePicturePreview(QWidget* parent = nullptr);

    // Loads the file; a missing or unreadable file leaves the placeholder.
    void setPictureFile(const QString& file);
    void release();
    bool hasPicture() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
