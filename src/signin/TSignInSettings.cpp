// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/TSignInSettings.h"

#include "core/TAppPaths.h"
#include "storage/TMemIniFile.h"

#include <QByteArray>
#include <QDir>

#include <sodium.h>

namespace {

// Load and Save share this section name, so every key they read and write lives under it.
const QString kSection = QStringLiteral("SignIn");

} // namespace

QString TSignInSettings::FileName(const TAppPaths& paths)
{
    return QDir(paths.AppPath).filePath(QStringLiteral("signin.ini"));
}

// Returns false and leaves the fields untouched only when the file cannot be read; each missing or
// bad key falls back to its default instead.
bool TSignInSettings::Load(const QString& file, QString* error, bool* tokenMade)
{
    TMemIniFile ini(file);
    if (ini.hasError()) {
        if (error) {
            *error = ini.errorString();
        }
        return false;
    }
    Enabled = ini.ReadBool(kSection, QStringLiteral("Enabled"), false);
    Group_ID = ini.ReadInteger(kSection, QStringLiteral("Group_ID"), kDefaultGroupId);
    const int port = ini.ReadInteger(kSection, QStringLiteral("Port"), kDefaultPort);
    // Only ports 1 to 65535 are kept, so 0 or 70000 both become kDefaultPort.
    Port = port > 0 && port < 65536 ? port : kDefaultPort;
    Bind = ini.ReadString(kSection, QStringLiteral("Bind"), QString()).trimmed();
    // An unknown mode key leaves smName rather than failing the load.
    if (!SignInRules::ModeFromKey(ini.ReadString(kSection, QStringLiteral("Mode"), QString()), &Mode)) {
        Mode = TSignInMode::smName;
    }
    // Lowercased before the check because IsToken accepts only lowercase digits, so a hand-edited
    // uppercase token survives.
    Token = ini.ReadString(kSection, QStringLiteral("Token"), QString()).trimmed().toLower();
    // A missing or malformed token is replaced in memory only; the file keeps the old value until
    // the caller saves on *tokenMade.
    const bool make = !IsToken(Token);
    if (make) {
        Token = NewToken();
    }
    if (tokenMade) {
        *tokenMade = make;
    }
    return true;
}

bool TSignInSettings::Save(const QString& file, QString* error) const
{
    // A damaged file is kept aside by UpdateFile before this one replaces it.
    TMemIniFile ini(file);
    ini.WriteBool(kSection, QStringLiteral("Enabled"), Enabled);
    ini.WriteInteger(kSection, QStringLiteral("Group_ID"), Group_ID);
    ini.WriteInteger(kSection, QStringLiteral("Port"), Port);
    ini.WriteString(kSection, QStringLiteral("Bind"), Bind);
    ini.WriteString(kSection, QStringLiteral("Mode"), SignInRules::ModeKey(Mode));
    ini.WriteString(kSection, QStringLiteral("Token"), Token);
    return ini.UpdateFile(error);
}

QString TSignInSettings::NewToken()
{
    // 16 random bytes become 32 lowercase hex digits through toHex, exactly what IsToken accepts.
    QByteArray bytes(16, '\0');
    randombytes_buf(bytes.data(), std::size_t(bytes.size()));
    return QString::fromLatin1(bytes.toHex());
}

bool TSignInSettings::IsToken(const QString& text)
{
    // Length first, then every character must be 0-9 or a-f; "ABC…" fails here even if 32 long.
    if (text.size() != 32) {
        return false;
    }
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) {
            return false;
        }
    }
    return true;
}
