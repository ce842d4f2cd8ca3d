// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TMenubar.h"

// A task menu item that looks unavailable while disabled: its caption is
// drawn grey, so the operator sees at once which commands do nothing.
class TMainMenuItem : public TMenubar
{
    Q_OBJECT

public:
    static constexpr TColor kDisabledColor = 0x808080;

    explicit TMainMenuItem(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
