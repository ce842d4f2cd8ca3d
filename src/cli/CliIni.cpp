// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSupport.h"
#include "TCliRegistry.h"

#include "core/settings/TPasswordHash.h"
#include "core/settings/TSettingKey.h"
#include "storage/TFolderLock.h"
#include "storage/TIniFileEx.h"
#include "storage/TextCodec.h"

#include <QFileInfo>

#include <memory>

namespace {

const QString kUsage =
    QStringLiteral("  corvala-cli ini dump FILE                   deciphered lines of an enciphered INI file\n"
                   "                                              (line breaks inside a value shown as \\r, \\n)\n"
                   "  corvala-cli ini get FILE SECTION KEY        one value; exit 1 when it is missing\n"
                   "  corvala-cli ini set FILE SECTION KEY VALUE  write one value (the file is replaced atomically)\n"
                   "                                              (a password is stored as its Argon2id hash and\n"
                   "                                              shown by dump and get only as set/empty)\n");

// The keys of the two passwords, wherever the file is: their values are
// stored hashed and never printed.
bool isPasswordKey(const QString& section, const QString& key)
{
    for (const TSettingKey& k : TSettingKey::all()) {
        if (k.secret && section.compare(k.section, Qt::CaseInsensitive) == 0
            && key.compare(k.key, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QString maskedPassword(const QString& stored)
{
    return stored.isEmpty() ? QStringLiteral("empty") : QStringLiteral("set");
}

// The plain lines as dump shows them: a password's value (a hash, or the
// plain text an older version wrote) reads only as set or empty.
QStringList shownLines(const QStringList& lines)
{
    QStringList shown;
    QString section;
    for (const QString& line : lines) {
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            shown << line;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && isPasswordKey(section, line.first(equals).trimmed())) {
            shown << line.first(equals + 1) + maskedPassword(line.mid(equals + 1).trimmed());
        } else {
            shown << line;
        }
    }
    return shown;
}

// Opens an existing file; a file that does not load is reported, never used.
bool openIni(const QString& fileName, bool mustExist, std::unique_ptr<TIniFileEx>* ini, QTextStream& err)
{
    if (mustExist && !QFileInfo::exists(fileName)) {
        err << "corvala-cli: " << fileName << ": no such file\n";
        return false;
    }
    *ini = std::make_unique<TIniFileEx>(fileName);
    if ((*ini)->hasError()) {
        err << "corvala-cli: " << fileName << ": " << (*ini)->errorString() << '\n';
        return false;
    }
    return true;
}

int runIni(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString command = args.value(0);
    std::unique_ptr<TIniFileEx> ini;
    if (command == u"dump" && args.size() == 2) {
        if (!openIni(args.at(1), true, &ini, err)) {
            return 1;
        }
        for (QString line : shownLines(ini->PlainLines())) {
            out << line.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n")) << '\n';
        }
        return 0;
    }
    if (command == u"get" && args.size() == 4) {
        if (!openIni(args.at(1), true, &ini, err)) {
            return 1;
        }
        if (!ini->ValueExists(args.at(2), args.at(3))) {
            err << "corvala-cli: no key " << args.at(3) << " in section [" << args.at(2) << "]\n";
            return 1;
        }
        const QString value = ini->ReadString(args.at(2), args.at(3), QString());
        out << (isPasswordKey(args.at(2), args.at(3)) ? maskedPassword(value) : value) << '\n';
        return 0;
    }
    if (command == u"set" && args.size() == 5) {
        const QString& section = args.at(2);
        const QString& key = args.at(3);
        // A name the file's syntax cannot hold would be read back as another
        // section or key; refuse it rather than write something else.
        const bool badSection = section.trimmed() != section || section.isEmpty() || section.contains(u']')
            || section.contains(u'\r') || section.contains(u'\n');
        const bool badKey = key.trimmed() != key || key.isEmpty() || key.contains(u'=') || key.contains(u'\r')
            || key.contains(u'\n') || key.startsWith(u';') || key.startsWith(u'[');
        if (badSection || badKey) {
            err << "corvala-cli: the " << (badSection ? "section name" : "key") << " '" << (badSection ? section : key)
                << "' cannot be stored in an INI file\n";
            return 1;
        }
        for (const QString& text : {section, key, args.at(4)}) {
            if (!TextCodec::canEncode(text)) {
                err << "corvala-cli: the text '" << text << "' holds characters the file cannot store\n";
                return 1;
            }
        }
        // A file of a program folder is changed only while holding its lock.
        std::unique_ptr<TFolderLock> lock;
        if (!CliLockProgramFolder(QFileInfo(args.at(1)).absolutePath(), QStringLiteral("ini"), &lock, err)) {
            return 1;
        }
        if (!openIni(args.at(1), false, &ini, err)) {
            return 1;
        }
        QString error;
        QString value = args.at(4);
        // A password typed here is stored as the options dialog stores it,
        // never in the clear; a hash copied from another file is kept.
        if (isPasswordKey(section, key) && !TPasswordHash::ToStorable(args.at(4), &value, &error)) {
            err << "corvala-cli: " << error << '\n';
            return 1;
        }
        ini->WriteString(section, key, value);
        if (!ini->UpdateFile(&error)) {
            err << "corvala-cli: " << error << '\n';
            return 1;
        }
        return 0;
    }
    err << "Usage:\n" << kUsage;
    return 2;
}

const TCliRegistry::Registrar kRegistrar({QStringLiteral("ini"), kUsage, &runIni});

} // namespace
