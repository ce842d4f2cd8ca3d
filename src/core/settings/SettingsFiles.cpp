// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SettingsFiles.h"

#include "core/settings/TPasswordHash.h"
#include "core/settings/TSettingKey.h"
#include "core/settings/TSystemSettings.h"
#include "storage/TIniFileEx.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// Reads one key into its field of s. The fallback when the key is missing comes from defaults, or
// from s itself for a key marked keepsCurrent, so such a key keeps whatever value the record
// already held before the load.
void readKey(const TSettingKey& k, TSystemSettings& s, const TSystemSettings& defaults, const TIniFileEx& ini)
{
    const QString section = k.section.toString();
    const QString key = k.key.toString();
    // def may alias s. Each overload reads def.*f before it assigns s.*f, so for a keepsCurrent
    // key the fallback is the value s had just before this read.
    const TSystemSettings& def = k.keepsCurrent ? s : defaults;
    // The overload is chosen by the member pointer type held in k.field. std::visit requires an
    // overload for every alternative, so a new field type added to the key table will not compile
    // until this visitor handles it too.
    struct TVisitor
    {
        TSystemSettings& s;
        const TSystemSettings& def;
        const TIniFileEx& ini;
        const QString& section;
        const QString& key;
        void operator()(bool TSystemSettings::*f) const { s.*f = ini.ReadBool(section, key, def.*f); }
        void operator()(int TSystemSettings::*f) const { s.*f = ini.ReadInteger(section, key, def.*f); }
        // A byte setting keeps the low eight bits of what the file holds.
        void operator()(quint8 TSystemSettings::*f) const
        {
            // The cast to quint32 comes before the mask, so a negative value keeps its
            // two's-complement bits. Example: a stored 300 reads as 44 (300 & 0xFF), and a stored
            // -1 reads as 255.
            s.*f = quint8(quint32(ini.ReadInteger(section, key, def.*f)) & 0xFFu);
        }
        void operator()(QString TSystemSettings::*f) const { s.*f = ini.ReadString(section, key, def.*f); }
        void operator()(QTime TSystemSettings::*f) const { s.*f = ini.ReadTime(section, key, def.*f); }
        // Read as double and narrowed to float, so a stored value with more precision than a float
        // holds is rounded.
        void operator()(float TSystemSettings::*f) const { s.*f = float(ini.ReadFloat(section, key, double(def.*f))); }
    };
    std::visit(TVisitor{s, def, ini, section, key}, k.field);
}

// Puts one field into ini under its section and key. The file itself is saved only by the
// UpdateFile call in writeFile, after all of its keys are written.
void writeKey(const TSettingKey& k, const TSystemSettings& s, TIniFileEx& ini)
{
    const QString section = k.section.toString();
    const QString key = k.key.toString();
    struct TVisitor
    {
        const TSystemSettings& s;
        TIniFileEx& ini;
        const QString& section;
        const QString& key;
        void operator()(bool TSystemSettings::*f) const { ini.WriteBool(section, key, s.*f); }
        void operator()(int TSystemSettings::*f) const { ini.WriteInteger(section, key, s.*f); }
        // A byte field goes out as a plain integer, the form that readKey masks back to eight
        // bits.
        void operator()(quint8 TSystemSettings::*f) const { ini.WriteInteger(section, key, s.*f); }
        void operator()(QString TSystemSettings::*f) const { ini.WriteString(section, key, s.*f); }
        void operator()(QTime TSystemSettings::*f) const { ini.WriteTime(section, key, s.*f); }
        void operator()(float TSystemSettings::*f) const { ini.WriteFloat(section, key, double(s.*f)); }
    };
    std::visit(TVisitor{s, ini, section, key}, k.field);
}

// Writes every table entry that belongs to the given file, then saves that file once. It returns
// false only when the save fails. A hashing failure only adds to errors, and SaveSettings still
// counts that as a failure.
bool writeFile(TSettingKey::File file, TSystemSettings& s, TIniFileEx& ini, QStringList* errors)
{
    for (const TSettingKey& k : TSettingKey::all()) {
        if (k.file != file) {
            continue;
        }
        if (k.secret) {
            // A secret entry's field must be the QString alternative; std::get throws
            // std::bad_variant_access for any other type. The hash replaces the value in the
            // record itself, so the record matches what the file now holds.
            QString& value = s.*std::get<QString TSystemSettings::*>(k.field);
            QString stored;
            QString hashError;
            if (TPasswordHash::ToStorable(value, &stored, &hashError)) {
                value = stored;
            } else {
                // The file already holds this value as it is; it is hashed at
                // a later save.
                errors->append(hashError);
            }
        }
        // Still written when hashing failed, with the value left as it was.
        writeKey(k, s, ini);
    }
    QString error;
    if (!ini.UpdateFile(&error)) {
        // Each save error starts with the file's bare name and a full-width colon, then the
        // reason.
        errors->append(QFileInfo(ini.fileName()).fileName() % u"：" % error);
        return false;
    }
    return true;
}

} // namespace

void LoadSettings(TSystemSettings& settings, const TIniFileEx& system, const TIniFileEx& config)
{
    // A freshly constructed record supplies the fallback for every key not marked keepsCurrent.
    const TSystemSettings defaults;
    for (const TSettingKey& k : TSettingKey::all()) {
        readKey(k, settings, defaults, k.file == TSettingKey::sfSystem ? system : config);
    }
    // Runs after all keys are read, so it works on the loaded values.
    settings.ApplyDefaultLooks();
}

bool SaveSettings(TSystemSettings& settings, TIniFileEx& system, TIniFileEx& config, QString* error)
{
    QStringList errors;
    const bool systemSaved = writeFile(TSettingKey::sfSystem, settings, system, &errors);
    // Called even when the first file failed, so both saves are attempted and the errors of both
    // are collected.
    const bool configSaved = writeFile(TSettingKey::sfConfig, settings, config, &errors);
    if (!errors.isEmpty() && error) {
        *error = errors.join(u'\n');
    }
    // A hashing error alone makes the result false, even when both files were saved.
    return systemSaved && configSaved && errors.isEmpty();
}
