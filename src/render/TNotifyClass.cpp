// SPDX-License-Identifier: GPL-3.0-or-later
#include "TNotifyClass.h"

#include <typeinfo>

TNotifyClass::TNotifyClass(TNotifyEvent onChange)
    : m_onChange(std::move(onChange))
{
}

// Copies neither the callback nor the owner; derived classes copy their own values on top.
TNotifyClass::TNotifyClass(const TNotifyClass&) { }

TNotifyClass::~TNotifyClass() = default;

// Assignment likewise leaves the target's callback and owner in place and copies nothing of the
// base.
TNotifyClass& TNotifyClass::operator=(const TNotifyClass&)
{
    return *this;
}

bool TNotifyClass::Assign(const TNotifyClass& source, QString* error)
{
    // Compares dynamic types exactly, so a derived source is refused for a base target and the
    // other way round.
    if (typeid(source) != typeid(*this)) {
        if (error) {
            *error = QStringLiteral("Cannot assign a %1 to a %2")
                         .arg(QLatin1StringView(source.className()), QLatin1StringView(className()));
        }
        return false;
    }
    return true;
}

void TNotifyClass::Changed()
{
    if (m_onChange) {
        m_onChange(this);
    }
}

// Takes a sender in the shape of a TNotifyEvent but ignores it, reporting the change as this
// object's own through Changed.
void TNotifyClass::DoChange(TNotifyClass*)
{
    Changed();
}

const char* TNotifyClass::className() const
{
    return staticMetaObject.className();
}
