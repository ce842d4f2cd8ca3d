// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/TSystemSettings.h"

#include <QStringView>

#include <span>
#include <variant>

// One stored setting: where it lives and which field of the record holds it.
// The table of all of them drives loading, saving and listing, so a key is
// named in one place only.
struct TSettingKey
{
    enum File {
        sfSystem, // "corvala.ini": security and sound, never exported
        sfConfig, // "config.ini": everything else
    };

    using Field = std::variant<bool TSystemSettings::*, int TSystemSettings::*, quint8 TSystemSettings::*,
                               QString TSystemSettings::*, QTime TSystemSettings::*, float TSystemSettings::*>;

    File file;
    QStringView section;
    QStringView key;
    Field field;
    // A password: listed only as set or empty, stored hashed.
    bool secret = false;
    // When the key is missing the field keeps its current value rather than
    // taking the default.
    bool keepsCurrent = false;

    static constexpr QStringView kSystemSection = u"%System%";
    static constexpr QStringView kGeneralSection = u"%General%";
    static constexpr QStringView kSystemFileName = u"corvala.ini";
    static constexpr QStringView kConfigFileName = u"config.ini";

    // The value as text for listings; a secret shows only "set" or "empty".
    QString displayValue(const TSystemSettings& settings) const;

    // Every key in the order it is read and written: "corvala.ini" first,
    // then "config.ini" ("%General%", then "%System%").
    static std::span<const TSettingKey> all();
};
