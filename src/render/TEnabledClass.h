// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TNotifyClass.h"

// A switchable sub-effect: while it is off, its changes do not reach the
// owner (they cannot change the picture), but switching it is always told.
class TEnabledClass : public TNotifyClass
{
    Q_GADGET
    Q_PROPERTY(bool Enabled READ enabled WRITE setEnabled)

public:
    explicit TEnabledClass(TNotifyEvent onChange = {});
    TEnabledClass(const TEnabledClass& other) = default;

    bool Assign(const TNotifyClass& source, QString* error = nullptr) override;
    void Changed() override;
    const char* className() const override;

    bool enabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);

protected:
    TEnabledClass& operator=(const TEnabledClass&) = default;

private:
    bool m_enabled = false;
};
