// SPDX-License-Identifier: GPL-3.0-or-later
#include "TEnabledClass.h"

TEnabledClass::TEnabledClass(TNotifyEvent onChange)
    : TNotifyClass(std::move(onChange))
{
}

// The base Assign refuses a source of another class, so the static_cast below only runs on a real
// TEnabledClass; the flag is copied without any notification.
bool TEnabledClass::Assign(const TNotifyClass& source, QString* error)
{
    if (!TNotifyClass::Assign(source, error)) {
        return false;
    }
    m_enabled = static_cast<const TEnabledClass&>(source).m_enabled;
    return true;
}

// While disabled, a change is swallowed here and never reaches the owner's callback.
void TEnabledClass::Changed()
{
    if (m_enabled) {
        TNotifyClass::Changed();
    }
}

void TEnabledClass::setEnabled(bool enabled)
{
    // Setting the current value again tells nothing.
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    // Told directly: Changed would stay silent when switching off.
    if (onChange()) {
        onChange()(this);
    }
}

const char* TEnabledClass::className() const
{
    return staticMetaObject.className();
}
