// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>

#include <functional>

class QObject;
class TNotifyClass;

using TNotifyEvent = std::function<void(TNotifyClass* sender)>;

// Base of the small effect value objects. A change reaches OnChange; copies
// take the values only, never the callback or the owner, so a copy held by
// someone else cannot call back into the original's owner.
class TNotifyClass
{
    Q_GADGET

public:
    explicit TNotifyClass(TNotifyEvent onChange = {});
    TNotifyClass(const TNotifyClass& other);
    virtual ~TNotifyClass();

    // Copies the values of a source of the same class, without notifying.
    // A source of another class is refused with an error text.
    virtual bool Assign(const TNotifyClass& source, QString* error = nullptr);
    virtual void Changed();
    void DoChange(TNotifyClass* sender);

    virtual const char* className() const;

    const TNotifyEvent& onChange() const { return m_onChange; }
    void setOnChange(TNotifyEvent onChange) { m_onChange = std::move(onChange); }
    // The owning element, for streaming only.
    QObject* owner() const { return m_owner; }
    void setOwner(QObject* owner) { m_owner = owner; }

protected:
    TNotifyClass& operator=(const TNotifyClass&);

private:
    TNotifyEvent m_onChange;
    QObject* m_owner = nullptr;
};
