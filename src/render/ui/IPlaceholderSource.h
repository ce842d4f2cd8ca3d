// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// Where a text element finds the values of its caption placeholders
// ("{奖项名称}" and the other names of TATextControl::PlaceholderNames). The
// scene that owns the elements implements it and sets it on each of them.
class IPlaceholderSource
{
public:
    virtual ~IPlaceholderSource();
    // The value of the placeholder named (without braces); empty for a name
    // it does not know.
    virtual QString placeholderValue(const QString& name) const = 0;
};

// A source made of one function (for previews, tools and tests).
class TPlaceholderFunction : public IPlaceholderSource
{
public:
    using TFunction = std::function<QString(const QString& name)>;
    explicit TPlaceholderFunction(TFunction function)
        : m_function(std::move(function))
    {
    }
    QString placeholderValue(const QString& name) const override { return m_function ? m_function(name) : QString(); }

private:
    TFunction m_function;
};
