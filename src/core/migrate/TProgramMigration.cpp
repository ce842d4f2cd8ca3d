// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/migrate/TProgramMigration.h"

#include "core/TAppPaths.h"
#include "core/db/DbSupport.h"
#include "core/db/TDbTransaction.h"
#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"
#include "core/migrate/TMdbMigrationSource.h"
#include "core/prizes/PrizeFile.h"
#include "core/prizes/TPrize.h"
#include "core/records/TDrawHistory.h"
#include "core/settings/TSystemSettings.h"
#include "draw/template/SceneTemplateFile.h"
#include "storage/PackFile.h"
#include "storage/TAtomicFile.h"
#include "storage/TFolderLock.h"
#include "storage/TIniFileEx.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>

using namespace ComponentStream;

namespace {

// The folders of a program folder, in the spelling this program uses. The
// old program ran on Windows, where "media" and "Media" are one folder.
const QStringList& layoutFolders()
{
    // Built once on first use. Entries with two levels, such as "Media/Custom", let
    // canonicalRelative fix the spelling of a second folder level.
    static const QStringList folders = {
        QStringLiteral("Media"), QStringLiteral("Media/Systems"), QStringLiteral("Media/Custom"),
        QStringLiteral("Skins"), QStringLiteral("Prize"),         QStringLiteral("Template"),
        QStringLiteral("Music"), QStringLiteral("Music/Start"),   QStringLiteral("Music/End"),
        QStringLiteral("Data"),
    };
    return folders;
}

// A relative path of the old folder with its layout folders spelled as ours.
QString canonicalRelative(const QString& relative)
{
    // At most the first two folder components are examined, never the file name. For
    // "media/custom/a.jpg", "media" matches "Media" and then "Media/custom" matches
    // "Media/Custom", giving "Media/Custom/a.jpg". For "media/other/a.jpg" the second level has no
    // match, so the result is "Media/other/a.jpg".
    QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    QString prefix;
    // The loop stops at the first component that matches no layout folder. Later components keep
    // their spelling.
    for (qsizetype i = 0; i < parts.size() - 1 && i < 2; ++i) {
        const QString candidate = prefix.isEmpty() ? parts.at(i) : QString(prefix + u'/' + parts.at(i));
        bool matched = false;
        for (const QString& folder : layoutFolders()) {
            if (folder.compare(candidate, Qt::CaseInsensitive) == 0) {
                parts[i] = folder.section(u'/', -1);
                prefix = folder;
                matched = true;
                break;
            }
        }
        if (!matched) {
            break;
        }
    }
    return parts.join(u'/');
}

// The names in the folders of the old program, listed once per folder: a
// candidate table maps tens of thousands of photo paths.
class TFolderNames
{
public:
    // The entry of folder whose name equals name without regard to case.
    QString find(const QString& folder, const QString& name)
    {
        // Each folder is listed once and cached. A folder that does not exist caches an empty map,
        // so every lookup in it returns empty.
        auto it = m_folders.constFind(folder);
        if (it == m_folders.cend()) {
            QHash<QString, QString> names;
            const QStringList entries =
                QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            for (const QString& entry : entries) {
                // Entries are keyed by their lowercased name so that lookups ignoring case can
                // find them.
                names.insert(entry.toLower(), entry);
            }
            // An exact name wins over one that differs only in case.
            for (const QString& entry : entries) {
                names.insert(entry, entry);
            }
            it = m_folders.insert(folder, names);
        }
        const QString exact = it.value().value(name);
        // An exact lookup comes first, then the lowercased one. For example, with "Photo.JPG" in
        // the folder, a lookup of "photo.jpg" misses exactly and then finds "Photo.JPG" through
        // its lowercased key.
        return exact.isEmpty() ? it.value().value(name.toLower()) : exact;
    }

    // The real relative path under base of the components, or empty.
    QString resolve(const QString& base, const QStringList& components)
    {
        QString folder = base;
        QStringList found;
        for (const QString& component : components) {
            // "." and ".." are refused, so a path from the old files cannot reach outside base.
            if (component == u"." || component == u"..") {
                return {};
            }
            const QString entry = find(folder, component);
            if (entry.isEmpty()) {
                return {};
            }
            found << entry;
            // Each step continues from the real spelling just found, so a case mismatch at any
            // depth still resolves.
            folder += u'/' + entry;
        }
        return found.join(u'/');
    }

private:
    QHash<QString, QHash<QString, QString>> m_folders;
};

QString findEntry(const QString& folder, const QString& name)
{
    // A fresh cache on every call: each call lists the folder again, with nothing shared between
    // calls.
    return TFolderNames().find(folder, name);
}

QString resolveRelative(const QString& base, const QStringList& components)
{
    return TFolderNames().resolve(base, components);
}

QString mapWindowsPath(const QString& value, const QString& sourceFolder, const QString& newAppPath,
                       TFolderNames& names);

QString folderName(const QString& path)
{
    // cleanPath drops a trailing slash first, so a folder given as ".../Old/" still yields "Old".
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

bool addError(QString* error, const QString& text)
{
    // The function returns false after storing the text, so callers can write return
    // addError(...).
    if (error) {
        *error = text;
    }
    return false;
}

QString joinPath(const QString& folder, const QString& relative)
{
    return folder.endsWith(u'/') ? QString(folder + relative) : QString(folder + u'/' + relative);
}

// Files of the old program itself, which this program replaces.
bool isProgramFile(const QString& name)
{
    static const QStringList suffixes = {QStringLiteral("exe"), QStringLiteral("dll"), QStringLiteral("chm"),
                                         QStringLiteral("ocx"), QStringLiteral("bpl"), QStringLiteral("lnk")};
    // The suffix is compared lowercased, so "SETUP.EXE" also counts as a program file.
    return suffixes.contains(QFileInfo(name).suffix().toLower());
}

// --- templates ------------------------------------------------------------------

// Leaves out of the record the properties the vocabulary does not know for
// its class; returns their names.
QStringList dropUnknownProperties(TComponent& record, const ITemplateVocabulary& vocabulary)
{
    QStringList dropped;
    std::vector<TProperty> kept;
    kept.reserve(record.properties.size());
    // Known properties are moved into kept in their original order. Unknown names are reported in
    // Latin-1 as stored.
    for (TProperty& property : record.properties) {
        if (vocabulary.knowsProperty(record.className, property.name)) {
            kept.push_back(std::move(property));
        } else {
            dropped << QString::fromLatin1(property.name);
        }
    }
    record.properties = std::move(kept);
    return dropped;
}

QString elementText(const TComponent& record)
{
    return QStringLiteral("%1（%2）").arg(record.nameText(), QString::fromLatin1(record.className));
}

// Checks one template against the vocabulary. Returns false (with the
// reason) for a file that cannot be read; otherwise fills bytes with the
// file to write and notes what was left out.
bool convertTemplate(const QString& file, const ITemplateVocabulary& vocabulary, QByteArray* bytes,
                     QStringList* dropped, QString* error)
{
    TSceneTemplateFile parsed;
    if (!TSceneTemplateFile::ReadFile(file, &parsed, error)) {
        return false;
    }
    // A template must have exactly kSystemRecords system records and a panel record. Any other
    // shape is reported as incomplete, not converted.
    if (parsed.systemRecords.size() != size_t(TSceneTemplateFile::kSystemRecords) || !parsed.hasPanel) {
        return addError(error,
                        QStringLiteral("模板不完整：只有%1个系统元素记录%2")
                            .arg(parsed.systemRecords.size())
                            .arg(parsed.hasPanel ? QString() : QStringLiteral("，没有场景面板记录")));
    }
    for (TComponent& record : parsed.systemRecords) {
        for (const QString& name : dropUnknownProperties(record, vocabulary)) {
            *dropped << QStringLiteral("元素%1的属性%2").arg(elementText(record), name);
        }
    }
    std::vector<TComponent> children;
    QSet<QString> removedNames;
    for (TComponent& child : parsed.panel.children) {
        // A child of an unknown class is dropped whole. Its name is remembered so it can also be
        // taken out of the stacking list.
        if (!vocabulary.knowsClass(child.className)) {
            *dropped << QStringLiteral("元素%1：不支持的元素类").arg(elementText(child));
            removedNames.insert(child.nameText());
            continue;
        }
        for (const QString& name : dropUnknownProperties(child, vocabulary)) {
            *dropped << QStringLiteral("元素%1的属性%2").arg(elementText(child), name);
        }
        // Only one level of panel children is kept. Any grandchildren are removed and counted in
        // the note.
        if (!child.children.empty()) {
            *dropped << QStringLiteral("元素%1的%2个子元素").arg(elementText(child)).arg(child.children.size());
            child.children.clear();
        }
        children.push_back(std::move(child));
    }
    parsed.panel.children = std::move(children);
    QStringList stacking;
    for (const QString& name : std::as_const(parsed.stacking)) {
        if (!removedNames.contains(name)) {
            stacking << name;
        }
    }
    parsed.stacking = stacking;
    // When nothing was dropped, the original file's bytes are kept unchanged instead of
    // reserialized. This relies on dropped being empty on entry, as migrateTemplate passes it.
    if (dropped->isEmpty()) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            return addError(error, in.errorString());
        }
        *bytes = in.readAll();
    } else {
        *bytes = parsed.Serialize();
    }
    return true;
}

// --- the job ----------------------------------------------------------------------

class TMigrationJob
{
public:
    // Only references are stored, so options and report must outlive the job, as they do in
    // MigrateProgramFolder.
    TMigrationJob(const TMigrationOptions& options, TMigrationReport& report)
        : m_options(options)
        , m_report(report)
    {
    }

    bool run(const QString& source, const QString& target);

private:
    bool prepareSource(const QString& source, QString* error);
    bool copyTree(QString* error);
    bool migrateDatabase(QString* error);
    bool migrateSettings(QString* error);
    bool migrateHistory(QString* error);
    bool migrateTemplate(const QString& relative, QString* error);
    void checkPrizes();
    bool copyFile(const QString& relative, const QString& targetRelative, QString* error);
    void skip(const QString& item, const QString& reason) { m_report.skipped.append({item, reason}); }
    QString finalAppPath() const
    {
        // Paths written into converted files use the folder where the result will finally live,
        // not the staging folder.
        return TAppPaths::forFolder(m_options.finalAppDir.isEmpty() ? m_target : m_options.finalAppDir).AppPath;
    }
    void change(const QString& item, const QString& reason) { m_report.changed.append({item, reason}); }

    const TMigrationOptions& m_options;
    TMigrationReport& m_report;
    // In all of these folder fields the layout subfolders may be spelled as the old program had
    // them. canonicalRelative gives the spelling used in staging.
    QString m_source; // the old program folder (unpacked when a pack)
    QString m_staging; // where the new folder is built
    QString m_target; // where it will live
    std::unique_ptr<QTemporaryDir> m_unpacked;
    // Filled by migrateDatabase and read by checkPrizes, so the database step must come before the
    // settings step.
    QSet<qint64> m_groupIds;
    const ITemplateVocabulary* m_vocabulary = nullptr;
    // Used when options.vocabulary is null, so templates are then checked by class only.
    TClassOnlyVocabulary m_classOnly;
};

bool TMigrationJob::prepareSource(const QString& source, QString* error)
{
    const QFileInfo info(source);
    if (info.isDir()) {
        m_source = QDir::cleanPath(info.absoluteFilePath());
        return true;
    }
    // Anything that is neither a folder nor a file means the source does not exist.
    if (!info.isFile()) {
        return addError(error, QStringLiteral("找不到要导入的文件夹或配置文件%1").arg(source));
    }
    // A configuration pack: unpacked into a scratch folder beside the target,
    // so large packs stay on the same disk.
    QList<TPackEntry> entries;
    if (!ReadPackDirectory(source, &entries, error)) {
        return false;
    }
    // The unpack folder sits beside m_target, so m_target must already be set, as run does first.
    // It is deleted when the job ends, because the QTemporaryDir removes it on destruction.
    m_unpacked = std::make_unique<QTemporaryDir>(m_target + QStringLiteral(".unpack-XXXXXX"));
    if (!m_unpacked->isValid()) {
        return addError(error, QStringLiteral("无法创建临时文件夹：%1").arg(m_unpacked->errorString()));
    }
    // Unpacking creates one missing folder level only; a pack of a folder
    // whose pictures sit two levels down needs the folders made first.
    for (const TPackEntry& entry : std::as_const(entries)) {
        // Pack entries use backslashes, which are turned into slashes before the parent folder of
        // each entry is made.
        const QString relative = QString(entry.path).replace(u'\\', u'/');
        const QString parent = QFileInfo(joinPath(m_unpacked->path(), relative)).path();
        if (!QDir().mkpath(parent)) {
            return addError(error, QStringLiteral("无法创建文件夹%1").arg(parent));
        }
    }
    if (!UnpackFiles(source, m_unpacked->path(), error)) {
        return false;
    }
    // From here on every step reads the unpacked copy, exactly as it would read a folder.
    m_source = m_unpacked->path();
    return true;
}

bool TMigrationJob::copyFile(const QString& relative, const QString& targetRelative, QString* error)
{
    const QString to = joinPath(m_staging, targetRelative);
    if (!QDir().mkpath(QFileInfo(to).path())) {
        return addError(error, QStringLiteral("无法创建文件夹%1").arg(QFileInfo(to).path()));
    }
    // QFile::copy does not overwrite, so any file already at the target, such as a seeded one, is
    // removed first.
    QFile::remove(to);
    QFile from(joinPath(m_source, relative));
    if (!from.copy(to)) {
        return addError(error, QStringLiteral("无法复制%1：%2").arg(relative, from.errorString()));
    }
    return true;
}

bool TMigrationJob::copyTree(QString* error)
{
    QDirIterator it(m_source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList relatives;
    while (it.hasNext()) {
        relatives << QDir(m_source).relativeFilePath(it.next());
    }
    // Sorting makes the order of copies and report notes the same on every run.
    relatives.sort();
    QHash<QString, int> skippedFolders;
    for (const QString& relative : std::as_const(relatives)) {
        const QString canonical = canonicalRelative(relative);
        const QString top = canonical.section(u'/', 0, 0);
        const bool atRoot = !canonical.contains(u'/');
        const QString lower = canonical.toLower();
        if (atRoot) {
            // These four root files are left out silently here. Their own steps have already
            // handled them.
            if (lower == u"config.ini" || lower == u"corvala.ini" || lower == u"prizes.cfg"
                || lower == u"history.txt") {
                continue; // checked and written by their own steps
            }
            if (isProgramFile(canonical)) {
                skip(canonical, QStringLiteral("旧程序自身的文件，本软件不需要"));
            } else if (lower == u"temp.mdb") {
                skip(canonical, QStringLiteral("旧程序压缩数据库时的临时文件"));
            } else {
                skip(canonical, QStringLiteral("不是抽奖软件的数据文件，未复制"));
            }
            continue;
        }
        if (top == u"Data") {
            // The old database is converted by migrateDatabase and so is not copied. Every other
            // file under Data is reported as not copied.
            if (lower == u"data/corvadata.mdb") {
                continue;
            }
            if (lower == u"data/templated.mdb") {
                skip(canonical, QStringLiteral("旧程序的空白数据库模板，本软件自动创建数据库"));
            } else if (lower == u"data/temp.txt") {
                skip(canonical, QStringLiteral("旧程序的临时文件"));
            } else {
                skip(canonical, QStringLiteral("不是抽奖软件的数据文件，未复制"));
            }
            continue;
        }
        if (top == u"Skins" || canonical.startsWith(u"Media/Systems/")) {
            // The old program's own window pictures; this program ships its own.
            ++skippedFolders[top == u"Skins" ? QStringLiteral("Skins/") : QStringLiteral("Media/Systems/")];
            continue;
        }
        // Only a file directly in Template with no suffix is treated as a scene template. For
        // example, "Template/Stage" is converted, while "Template/bg.jpg" or "Template/sub/x" are
        // copied as they are.
        if (top == u"Template" && canonical.count(u'/') == 1 && QFileInfo(canonical).suffix().isEmpty()) {
            if (!migrateTemplate(relative, error)) {
                return false;
            }
            continue;
        }
        if (top == u"Media" || top == u"Prize" || top == u"Music" || top == u"Template") {
            if (!copyFile(relative, canonical, error)) {
                return false;
            }
            // files counts only plain copies. Templates are counted separately in migrateTemplate.
            ++m_report.files;
            continue;
        }
        skip(canonical, QStringLiteral("不在抽奖软件的文件夹中，未复制"));
    }
    // Notes are added in QHash iteration order, which is not fixed.
    for (auto i = skippedFolders.cbegin(); i != skippedFolders.cend(); ++i) {
        skip(i.key(), QStringLiteral("旧程序自带的界面图片（%1个文件），本软件使用自己的界面图片").arg(i.value()));
    }
    return true;
}

bool TMigrationJob::migrateTemplate(const QString& relative, QString* error)
{
    const QString canonical = canonicalRelative(relative);
    QByteArray bytes;
    QStringList dropped;
    QString why;
    if (!convertTemplate(joinPath(m_source, relative), *m_vocabulary, &bytes, &dropped, &why)) {
        // An unreadable template only adds a skipped note and the job carries on. A write failure
        // further down stops the job.
        skip(canonical, QStringLiteral("模板无法读取：%1").arg(why));
        return true;
    }
    const QString to = joinPath(m_staging, canonical);
    if (!QDir().mkpath(QFileInfo(to).path())) {
        return addError(error, QStringLiteral("无法创建文件夹%1").arg(QFileInfo(to).path()));
    }
    if (!TSceneTemplateFile::WriteFile(to, bytes, error)) {
        return false;
    }
    for (const QString& item : std::as_const(dropped)) {
        change(canonical, QStringLiteral("已去掉本软件没有的%1").arg(item));
    }
    ++m_report.templates;
    return true;
}

bool TMigrationJob::migrateDatabase(QString* error)
{
    // The database is found without regard to case, for example as "data/CORVADATA.MDB".
    const QString relative = resolveRelative(m_source, {QStringLiteral("Data"), QStringLiteral("Corvadata.mdb")});
    if (relative.isEmpty()) {
        skip(QStringLiteral("Data/Corvadata.mdb"), QStringLiteral("旧文件夹中没有抽奖数据库，新数据库只有默认名单"));
    }
    const TAppPaths paths = TAppPaths::forFolder(m_staging);
    // Each job gets its own connection name through the process-wide counter, so no two jobs share
    // a Qt connection name.
    static std::atomic<int> serial{0};
    const QString connection = QStringLiteral("corvala-migrate-%1").arg(++serial);
    TLotteryDatabase db(connection);
    // The new database in staging is opened even when the old one is missing, so the result always
    // has a database file.
    if (!QDir().mkpath(paths.DataPath) || !db.open(paths.DatabaseFile, error)) {
        return false;
    }
    if (relative.isEmpty()) {
        m_groupIds.insert(TLotteryDatabase::kDefaultGroupId);
        // With no old database, only the default list exists, which is why checkPrizes accepts
        // only that list id.
        m_report.lists = 1;
        return true;
    }
    const QString mdbFile = joinPath(m_source, relative);
    std::unique_ptr<IMigrationSource> source;
    // openSource, when set, supplies the tables instead of the Access reader.
    if (m_options.openSource) {
        source = m_options.openSource(mdbFile, error);
        if (!source) {
            return false;
        }
    } else {
        auto mdb = std::make_unique<TMdbMigrationSource>();
        if (!mdb->open(mdbFile, error)) {
            return false;
        }
        source = std::move(mdb);
    }
    TLegacyTables tables;
    if (!source->ReadTables(&tables, error)) {
        return false;
    }
    for (const QString& column : std::as_const(tables.missingColumns)) {
        // Missing columns become changed notes, because their values are imported as empty.
        // Unreadable rows become skipped notes.
        change(QStringLiteral("Data/Corvadata.mdb"), QStringLiteral("旧版数据库没有列%1，按空值导入").arg(column));
    }
    for (const QString& row : std::as_const(tables.unreadableRows)) {
        skip(QStringLiteral("Data/Corvadata.mdb"), row);
    }
    for (const TLegacyGroup& group : std::as_const(tables.groups)) {
        m_groupIds.insert(group.Group_ID);
    }
    // The old group ids are taken before ImportLegacyTables drops duplicates, together with the
    // default list, which always exists after the import.
    m_groupIds.insert(TLotteryDatabase::kDefaultGroupId);
    return ImportLegacyTables(tables, db, finalAppPath(), m_source, &m_report, error);
}

bool TMigrationJob::migrateSettings(QString* error)
{
    const TAppPaths paths = TAppPaths::forFolder(m_staging);
    const QString newApp = finalAppPath();
    // Matches a drive letter with a backslash that has no letter in front, or a double backslash,
    // anywhere in the value. For example, "cmd D:\x.exe" matches but is not a path on its own, so
    // it only gets a note.
    static const QRegularExpression embeddedPath(QStringLiteral("(^|[^A-Za-z])[A-Za-z]:\\\\|\\\\\\\\"));
    for (const QString& name :
         {QStringLiteral("corvala.ini"), QStringLiteral("config.ini"), QStringLiteral("prizes.cfg")}) {
        // Each file is found at the root of the old folder without regard to case. A missing or
        // unreadable file only adds a note, and defaults apply.
        const QString found = findEntry(m_source, name);
        if (found.isEmpty()) {
            skip(name, QStringLiteral("旧文件夹中没有此文件，使用默认设置"));
            continue;
        }
        TIniFileEx ini(joinPath(m_source, found));
        if (ini.hasError()) {
            skip(name, QStringLiteral("文件无法读取（%1），使用默认设置").arg(ini.errorString()));
            continue;
        }
        bool changed = false;
        // The prize file is not scanned for paths. Only the two settings files are.
        if (name != u"prizes.cfg") {
            for (const QString& section : ini.ReadSections()) {
                for (const QString& key : ini.ReadSection(section)) {
                    const QString value = ini.ReadString(section, key, QString());
                    const QString item = QStringLiteral("%1 [%2] %3").arg(name, section, key);
                    // A value that starts as a Windows path is mapped into the new folder when its
                    // target exists in the old folder. Otherwise an AutoExportPath gets the
                    // default, and any other key keeps its value with a note.
                    if (IsWindowsPath(value)) {
                        const QString mapped = MapWindowsPath(value, m_source, newApp);
                        if (!mapped.isEmpty()) {
                            ini.WriteString(section, key, mapped);
                            change(item, QStringLiteral("路径%1改为%2").arg(value, mapped));
                            changed = true;
                        } else if (key.compare(u"AutoExportPath", Qt::CaseInsensitive) == 0) {
                            const QString fallback = TSystemSettings::DefaultAutoExportPath();
                            ini.WriteString(section, key, fallback);
                            change(item, QStringLiteral("路径%1在本机不存在，改为%2").arg(value, fallback));
                            changed = true;
                        } else {
                            skip(item,
                                 QStringLiteral("路径%1不在旧程序文件夹中，保留原值，请在本机重新设置").arg(value));
                        }
                    } else if (embeddedPath.match(value).hasMatch()) {
                        skip(item, QStringLiteral("含有Windows路径，保留原值，请在本机重新设置"));
                    }
                }
            }
        }
        const QString to = joinPath(paths.AppPath, name);
        // A changed file is written out key by key through a fresh ini file. An unchanged one is
        // copied byte for byte.
        if (changed) {
            TIniFileEx out(to);
            for (const QString& section : ini.ReadSections()) {
                for (const QString& key : ini.ReadSection(section)) {
                    out.WriteString(section, key, ini.ReadString(section, key, QString()));
                }
            }
            if (!out.UpdateFile(error)) {
                return false;
            }
        } else {
            QFile::remove(to);
            if (!QFile::copy(joinPath(m_source, found), to)) {
                return addError(error, QStringLiteral("无法复制%1").arg(name));
            }
        }
        ++m_report.settingsFiles;
        // The prize check reads the copy just written in staging, so it must follow the write.
        if (name == u"prizes.cfg") {
            checkPrizes();
        }
    }
    return true;
}

void TMigrationJob::checkPrizes()
{
    // Counts the prizes and checks each one's list id and picture. Problems become changed notes,
    // never failures.
    TIniFileEx file(TAppPaths::forFolder(m_staging).PrizeFile);
    TPrizes prizes;
    LoadPrizes(prizes, file);
    m_report.prizes = int(prizes.size());
    // The Prize folder is found without regard to case, so picture names are looked up in its real
    // spelling.
    const QString prizeFolder = joinPath(m_source, resolveRelative(m_source, {QStringLiteral("Prize")}));
    for (const TPrize& prize : std::as_const(prizes)) {
        // A list id of 0 is not checked. Any other id must be among the group ids that
        // migrateDatabase collected.
        if (prize.Group_ID != 0 && !m_groupIds.contains(prize.Group_ID)) {
            change(QStringLiteral("prizes.cfg [%1]").arg(prize.Prize),
                   QStringLiteral("抽奖名单编号%1在数据库中不存在，此奖项抽不到人，请在奖项设置中重新选择名单")
                       .arg(prize.Group_ID));
        }
        if (!prize.PictureName.isEmpty() && findEntry(prizeFolder, prize.PictureName).isEmpty()) {
            change(QStringLiteral("prizes.cfg [%1]").arg(prize.Prize),
                   QStringLiteral("奖品图片%1不在Prize文件夹中").arg(prize.PictureName));
        }
    }
}

bool TMigrationJob::migrateHistory(QString* error)
{
    const QString found = findEntry(m_source, QStringLiteral("History.txt"));
    if (found.isEmpty()) {
        // The history file is optional, so a missing one adds no note at all.
        return true;
    }
    QStringList lines;
    QString why;
    // The file is loaded only to check it and count its lines. An unreadable one is skipped, and
    // what gets copied is the original file, unchanged.
    if (!TDrawHistory::Load(joinPath(m_source, found), &lines, &why)) {
        skip(QStringLiteral("History.txt"), QStringLiteral("抽奖记录无法读取：%1").arg(why));
        return true;
    }
    const QString to = TAppPaths::forFolder(m_staging).HistoryFile;
    if (!QFile::copy(joinPath(m_source, found), to)) {
        return addError(error, QStringLiteral("无法复制History.txt"));
    }
    m_report.historyLines = int(lines.size());
    return true;
}

bool TMigrationJob::run(const QString& source, const QString& target)
{
    // The target is cleaned and made absolute first, so every comparison below uses the same form.
    m_target = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    m_report.source = source;
    m_report.target = m_target;
    m_vocabulary = m_options.vocabulary ? m_options.vocabulary : &m_classOnly;
    m_report.templatePropertiesChecked = m_vocabulary->checksProperties();
    QString error;
    const auto fail = [&](const QString& why) {
        m_report.ok = false;
        m_report.error = why;
        return false;
    };

    const QFileInfo targetInfo(m_target);
    const bool targetExists = targetInfo.exists();
    const bool targetEmpty =
        targetInfo.isDir() && QDir(m_target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // The program's own folder holds the program: it is never moved away.
    const QString programFolder = QDir::cleanPath(QCoreApplication::applicationDirPath());
    // The check refuses the program's own folder and also any folder that contains it.
    if (m_target == programFolder || programFolder.startsWith(m_target + u'/')) {
        return fail(
            QStringLiteral("目标文件夹%1是本程序所在的文件夹，不能整体替换；请指定另一个文件夹，之后用 --appdir 使用它")
                .arg(m_target));
    }
    if (targetExists && !targetInfo.isDir()) {
        return fail(QStringLiteral("目标%1是一个文件，不是文件夹").arg(m_target));
    }
    if (targetExists && !targetEmpty && !m_options.replace) {
        return fail(
            QStringLiteral("目标文件夹%1已存在；要替换它（原文件夹改名保留为备份）请加 --replace").arg(m_target));
    }
    const QString absoluteSource = QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    // Source and target may not be the same or contain each other in either direction. Otherwise
    // staging or the final rename would run inside the source.
    if (absoluteSource == m_target || absoluteSource.startsWith(m_target + u'/')
        || m_target.startsWith(absoluteSource + u'/')) {
        return fail(QStringLiteral("旧程序文件夹与目标文件夹不能相同或互相包含"));
    }
    const QString parent = targetInfo.absolutePath();
    if (!QDir().mkpath(parent)) {
        return fail(QStringLiteral("无法创建文件夹%1").arg(parent));
    }

    // A program still working in the target must not lose its folder.
    std::unique_ptr<TFolderLock> lock;
    // The lock is taken only when the target exists, has a Data folder, and the caller does not
    // already hold it. Any result other than Taken refuses the job.
    if (targetExists && !m_options.callerHoldsTargetLock && QFileInfo(m_target + QStringLiteral("/Data")).isDir()) {
        lock = std::make_unique<TFolderLock>(m_target + QStringLiteral("/Data"));
        if (lock->tryLock(&error) != TFolderLock::TResult::Taken) {
            return fail(error);
        }
    }

    if (!prepareSource(source, &error)) {
        return fail(error);
    }
    // The process id in the staging name keeps two processes apart. A leftover from an earlier run
    // with the same id is removed first.
    m_staging = m_target + QStringLiteral(".staging-%1").arg(QCoreApplication::applicationPid());
    QDir(m_staging).removeRecursively();
    if (!QDir().mkpath(m_staging)) {
        return fail(QStringLiteral("无法创建文件夹%1").arg(m_staging));
    }
    TDataFolderChoice seed;
    seed.mode = TFolderMode::fmExplicit;
    seed.folder = m_staging;
    // An explicit options.shippedFolder wins. Otherwise the seed folder is chosen the same way as
    // for a normal start of this program.
    seed.seedFolder = m_options.shippedFolder;
    if (seed.seedFolder.isEmpty()) {
        TDataFolderInputs inputs;
        inputs.programFolder = QCoreApplication::applicationDirPath();
        inputs.installedMediaFolder = inputs.programFolder + QStringLiteral("/" CORVALA_INSTALLED_MEDIA_RELATIVE);
        inputs.explicitFolder = m_target;
        seed.seedFolder = ChooseDataFolder(inputs).seedFolder;
    }
    // The steps stop at the first failure, and error then holds that step's reason. The database
    // step comes before settings because checkPrizes needs m_groupIds.
    const bool converted = SeedDataFolder(seed, &error) && migrateDatabase(&error) && migrateSettings(&error)
        && migrateHistory(&error) && copyTree(&error) && TAppPaths::forFolder(m_staging).ensureFolders(&error);
    if (!converted) {
        // The staging folder is removed on failure, so the target has not been touched.
        QDir(m_staging).removeRecursively();
        return fail(error);
    }
    // A backup name is needed only when the target exists. options.now, when valid, fixes the
    // timestamp.
    const QString backup = targetExists
        ? MigrationBackupFolder(m_target, m_options.now.isValid() ? m_options.now : QDateTime::currentDateTime())
        : QString();
    // The lock stays held through the rename: the old folder moves to its
    // backup name with its lock file, and no program can start in it between.
    if (targetExists && targetEmpty) {
        // An empty target is removed so the staging folder can take its name without a backup. If
        // removal fails, CommitMigration still finds the target and refuses for want of a backup
        // name.
        QDir().rmdir(m_target);
    }
    if (!CommitMigration(m_staging, m_target, targetEmpty ? QString() : backup, &error)) {
        QDir(m_staging).removeRecursively();
        return fail(error);
    }
    if (targetExists && !targetEmpty) {
        // Only a non-empty target leaves a backup worth reporting.
        m_report.backup = backup;
    }
    m_report.ok = true;
    return true;
}

} // namespace

bool TClassOnlyVocabulary::knowsClass(const QByteArray& className) const
{
    // This is the fixed set of element classes accepted when properties are not checked.
    static const QSet<QByteArray> classes = {"TALabel",    "TAImage",       "TAButton",       "TAMarqueeText",
                                             "TACouplets", "TAColorLights", "TATextImageList"};
    return classes.contains(className);
}

bool IsWindowsPath(const QString& value)
{
    // A match means a drive letter, a colon and either slash, or a leading double backslash. For
    // example, "C:/x" and "\\server\share" match, while "C:x" and "Media\a.jpg" do not.
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z]:[\\\\/]|\\\\\\\\)"));
    return pattern.match(value).hasMatch();
}

QString MapWindowsPath(const QString& value, const QString& sourceFolder, const QString& newAppPath)
{
    // Each call starts with an empty folder cache. ImportLegacyTables calls the inner function
    // with one shared cache instead.
    TFolderNames names;
    return mapWindowsPath(value, sourceFolder, newAppPath, names);
}

namespace {

QString mapWindowsPath(const QString& value, const QString& sourceFolder, const QString& newAppPath,
                       TFolderNames& names)
{
    QString path = value.trimmed();
    const bool absolute = IsWindowsPath(path);
    // A plain name with no backslash, such as "a.jpg", is not treated as a path and gives empty.
    if (!absolute && !path.contains(u'\\')) {
        return {};
    }
    path.replace(u'\\', u'/');
    // With slashes normalized and empty parts skipped, a UNC path "\\srv\share\x" becomes srv,
    // share and x. The first part is then dropped like a drive.
    QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    if (absolute && !components.isEmpty()) {
        components.removeFirst(); // the drive, or the server of a UNC path
    }
    // A value ending in a separator names a folder, so the mapped result keeps a trailing slash.
    const bool folder = path.endsWith(u'/');
    const auto mapped = [&](qsizetype from) -> QString {
        const QStringList tail = components.mid(from);
        if (tail.isEmpty()) {
            // A path that ends at the old folder itself maps to the new program folder.
            return newAppPath;
        }
        const QString real = names.resolve(sourceFolder, tail);
        if (real.isEmpty()) {
            return {};
        }
        QString result = joinPath(newAppPath, canonicalRelative(real));
        if (folder && !result.endsWith(u'/')) {
            result += u'/';
        }
        return result;
    };
    if (!absolute) {
        return mapped(0);
    }
    // The old folder's own name in the path marks where its inside begins.
    const QString oldName = folderName(sourceFolder);
    // The scan runs from the end, so the last occurrence of the old folder's name is tried first.
    // For example, with an old folder named "Old", "D:\Apps\Old\Media\a.jpg" maps through the tail
    // Media, a.jpg to newAppPath + "Media/a.jpg", if that file exists in the old folder.
    for (qsizetype i = components.size() - 1; i >= 0; --i) {
        if (components.at(i).compare(oldName, Qt::CaseInsensitive) == 0) {
            const QString result = mapped(i + 1);
            if (!result.isEmpty()) {
                return result;
            }
        }
    }
    // Otherwise the longest tail of at least a folder and a name that exists
    // in the old folder: the program folder was elsewhere on that machine.
    for (qsizetype i = 0; i + 2 <= components.size(); ++i) {
        const QString result = mapped(i);
        if (!result.isEmpty()) {
            return result;
        }
    }
    return {};
}

} // namespace

bool ImportLegacyTables(const TLegacyTables& tables, TLotteryDatabase& db, const QString& newAppPath,
                        const QString& sourceFolder, TMigrationReport* report, QString* error)
{
    QSqlDatabase connection = db.connection();
    // Every insert and the log entry below run in this single transaction, which is committed only
    // at the end.
    TDbTransaction transaction(connection);
    if (!transaction.isActive()) {
        return addError(error, QStringLiteral("抽奖数据库操作失败：%1").arg(transaction.error().text()));
    }
    const auto engineError = [&](const QSqlQuery& q) {
        return addError(error, QStringLiteral("抽奖数据库操作失败：%1").arg(q.lastError().text()));
    };
    const QString mdb = QStringLiteral("Data/Corvadata.mdb");

    QSqlQuery q(connection);
    // The new file's default list is replaced by the old lists; list 1 comes
    // back below when the old file had none with that id.
    if (!q.exec(QStringLiteral("DELETE FROM [Group]"))) {
        return engineError(q);
    }
    QSet<qint64> groupIds;
    q.prepare(QStringLiteral("INSERT INTO [Group] (Group_ID, GroupName) VALUES (?, ?)"));
    for (const TLegacyGroup& group : tables.groups) {
        if (groupIds.contains(group.Group_ID)) {
            report->skipped.append({QStringLiteral("%1 名单“%2”").arg(mdb, group.GroupName),
                                    QStringLiteral("名单编号%1重复，只保留第一个").arg(group.Group_ID)});
            continue;
        }
        q.addBindValue(group.Group_ID);
        q.addBindValue(group.GroupName);
        if (!q.exec()) {
            return engineError(q);
        }
        groupIds.insert(group.Group_ID);
    }
    // The default list is added only when the old file had no list with its id, reusing the
    // prepared group insert.
    if (!groupIds.contains(TLotteryDatabase::kDefaultGroupId)) {
        q.addBindValue(TLotteryDatabase::kDefaultGroupId);
        q.addBindValue(TLotteryDatabase::defaultGroupName());
        if (!q.exec()) {
            return engineError(q);
        }
    }
    // This counts the imported lists plus the default list when it was added. For example, old
    // lists 2 and 3 give 3.
    report->lists = int(groupIds.size() + (groupIds.contains(TLotteryDatabase::kDefaultGroupId) ? 0 : 1));

    // Numbers compare as the unique index does (ASCII letters without case).
    QHash<QString, const TLegacyUser*> byNumber;
    byNumber.reserve(tables.users.size());
    QSet<qint64> userIds;
    userIds.reserve(tables.users.size());
    int unmappedPhotos = 0;
    QString firstUnmapped;
    QHash<QString, QString> photoCache;
    TFolderNames folderNames;
    QMap<qint64, int> withoutList; // list id that does not exist -> candidates
    q.prepare(
        QStringLiteral("INSERT INTO users (ID, Number, Memo, ImageFile, Group_ID, ZoneNo) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const TLegacyUser& user : tables.users) {
        const QString item = QStringLiteral("%1 候选人“%2”（编号%3）").arg(mdb, user.Number).arg(user.ID);
        // A blank number is skipped before the id and number checks.
        if (user.Number.trimmed().isEmpty()) {
            report->skipped.append({item, QStringLiteral("抽奖号码或姓名为空")});
            continue;
        }
        if (userIds.contains(user.ID)) {
            report->skipped.append({item, QStringLiteral("编号%1重复").arg(user.ID)});
            continue;
        }
        // Numbers are compared lowercased. The first user with a number keeps it, and each later
        // one is skipped with a note naming that first user.
        const QString key = user.Number.toLower();
        if (const auto it = byNumber.constFind(key); it != byNumber.cend()) {
            const TLegacyUser* first = it.value();
            report->skipped.append({item,
                                    QStringLiteral("与编号%1的“%2”（名单%3）号码相同，本软件要求号码唯一，未导入")
                                        .arg(first->ID)
                                        .arg(first->Number)
                                        .arg(first->Group_ID)});
            continue;
        }
        QString image = user.ImageFile;
        // Only photo values that look like Windows paths or contain a backslash are mapped. Plain
        // names are stored as they are.
        if (!image.isEmpty() && (IsWindowsPath(image) || image.contains(u'\\'))) {
            auto cached = photoCache.constFind(image);
            if (cached == photoCache.cend()) {
                // The cache is keyed by the raw value, so a repeated path is resolved once. An
                // empty result is cached too.
                cached = photoCache.insert(image, mapWindowsPath(image, sourceFolder, newAppPath, folderNames));
            }
            // A photo path that cannot be mapped keeps its old value and is counted. The first
            // such path serves as the example in the note.
            if (cached.value().isEmpty()) {
                ++unmappedPhotos;
                if (firstUnmapped.isEmpty()) {
                    firstUnmapped = image;
                }
            } else {
                image = cached.value();
            }
        }
        q.addBindValue(user.ID);
        q.addBindValue(user.Number);
        q.addBindValue(DbSupport::textValue(user.Memo));
        q.addBindValue(DbSupport::textValue(image));
        q.addBindValue(user.Group_ID);
        // A missing zone is bound as a null int rather than 0.
        q.addBindValue(user.ZoneNo ? QVariant(*user.ZoneNo) : QVariant(QMetaType::fromType<int>()));
        if (!q.exec()) {
            return engineError(q);
        }
        byNumber.insert(key, &user);
        userIds.insert(user.ID);
        // Candidates whose list id is neither an imported list nor the default are still imported,
        // then counted per missing list id for one note each.
        if (!groupIds.contains(user.Group_ID) && user.Group_ID != TLotteryDatabase::kDefaultGroupId) {
            ++withoutList[user.Group_ID];
        }
        ++report->candidates;
    }
    for (auto it = withoutList.cbegin(); it != withoutList.cend(); ++it) {
        report->changed.append(
            {QStringLiteral("%1 名单编号%2").arg(mdb).arg(it.key()),
             QStringLiteral("%1个候选人所属的名单不存在，已导入但不在任何名单中显示").arg(it.value())});
    }
    if (unmappedPhotos > 0) {
        report->skipped.append(
            {QStringLiteral("%1 照片路径").arg(mdb),
             QStringLiteral("%1个候选人的照片不在旧程序文件夹中（例如%2），保留原路径，照片需另行复制")
                 .arg(unmappedPhotos)
                 .arg(firstUnmapped)});
    }

    QSet<qint64> winnerIds;
    winnerIds.reserve(tables.winners.size());
    q.prepare(QStringLiteral("INSERT INTO winners (ID, PrizeID, Prize, PrizeName, Number, Added, DateTime, BatchNo, "
                             "Invalid, Receive) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const TLegacyWinner& winner : tables.winners) {
        // Only duplicate ids are skipped. Every other winner row is inserted with its values
        // unchanged.
        if (winnerIds.contains(winner.ID)) {
            report->skipped.append({QStringLiteral("%1 中奖记录“%2”（编号%3）").arg(mdb, winner.Number).arg(winner.ID),
                                    QStringLiteral("编号重复")});
            continue;
        }
        q.addBindValue(winner.ID);
        q.addBindValue(winner.PrizeID);
        q.addBindValue(winner.Prize);
        q.addBindValue(DbSupport::textValue(winner.PrizeName));
        q.addBindValue(winner.Number);
        q.addBindValue(winner.Added ? 1 : 0);
        // Empty date text is stored as NULL. The same goes for a missing batch number on the next
        // line.
        q.addBindValue(winner.DateTime.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                 : QVariant(winner.DateTime));
        q.addBindValue(winner.BatchNo ? QVariant(*winner.BatchNo) : QVariant(QMetaType::fromType<int>()));
        q.addBindValue(winner.Invalid ? 1 : 0);
        q.addBindValue(winner.Receive ? 1 : 0);
        if (!q.exec()) {
            return engineError(q);
        }
        winnerIds.insert(winner.ID);
        ++report->winners;
    }
    // The draw log takes the old winners up in the same transaction, so the
    // migrated file checks out with corvala-cli verify from its first entry.
    QJsonArray loggedWinners;
    // The winner rows are read back through the same connection inside the transaction, so the log
    // event carries the rows just inserted.
    if (!TDrawLog::WinnerRows(connection, &loggedWinners, error)) {
        return false;
    }
    const TDrawLogEvent migrated{QStringLiteral("migration"),
                                 {{QStringLiteral("source"), folderName(sourceFolder)},
                                  {QStringLiteral("lists"), report->lists},
                                  {QStringLiteral("candidates"), qint64(report->candidates)},
                                  {QStringLiteral("winners"), loggedWinners}}};
    // A failed log write returns before the commit, so the transaction is not committed.
    if (TDbError logError; !TDrawLog::Append(connection, migrated, &logError)) {
        return addError(error, QStringLiteral("抽奖日志写入失败：%1").arg(logError.message));
    }
    if (!transaction.commit()) {
        return addError(error, QStringLiteral("抽奖数据库操作失败：%1").arg(transaction.error().text()));
    }
    return true;
}

QString MigrationBackupFolder(const QString& targetFolder, const QDateTime& now)
{
    // The name is the cleaned target plus ".backup-" and a timestamp to the second. A clash gets
    // "-2", "-3" and so on, as newBackupFolder does.
    const QString base =
        QDir::cleanPath(targetFolder) + QStringLiteral(".backup-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int i = 2; QFileInfo::exists(name); ++i) {
        name = base + QStringLiteral("-%1").arg(i);
    }
    return name;
}

bool CommitMigration(const QString& stagingFolder, const QString& targetFolder, const QString& backupFolder,
                     QString* error)
{
    const bool replacing = QFileInfo::exists(targetFolder);
    if (replacing) {
        // Replacing an existing target needs a backup name. Without one, nothing is renamed.
        if (backupFolder.isEmpty()) {
            return addError(error, QStringLiteral("目标文件夹%1已存在").arg(targetFolder));
        }
        if (!QDir().rename(targetFolder, backupFolder)) {
            return addError(
                error,
                QStringLiteral("无法把原文件夹%1改名为备份%2（可能正被其他程序使用）").arg(targetFolder, backupFolder));
        }
    }
    // If the staging rename fails after the target moved away, the backup is renamed back to the
    // target's name.
    if (!QDir().rename(stagingFolder, targetFolder)) {
        if (replacing) {
            QDir().rename(backupFolder, targetFolder);
        }
        return addError(error, QStringLiteral("无法把新文件夹%1改名为%2").arg(stagingFolder, targetFolder));
    }
    QString reason;
    // The folder entry is flushed to disk. Its outcome does not change the result.
    TAtomicFile::syncFolderOf(targetFolder, &reason);
    return true;
}

TMigrationReport MigrateProgramFolder(const QString& source, const QString& targetAppDir,
                                      const TMigrationOptions& options)
{
    TMigrationReport report;
    TMigrationJob job(options, report);
    // run's return value is not used. The report's ok and error carry the outcome.
    job.run(source, targetAppDir);
    return report;
}

QString MigrationReportText(const TMigrationReport& report)
{
    QString text;
    // A failed report shows only the reason and a note that the target was not changed.
    if (!report.ok) {
        text += QStringLiteral("导入失败：%1\n目标文件夹未作任何改动。\n").arg(report.error);
        return text;
    }
    text += QStringLiteral("已从%1导入到%2\n").arg(report.source, report.target);
    if (!report.backup.isEmpty()) {
        text += QStringLiteral("原文件夹已改名保留为备份：%1\n").arg(report.backup);
    }
    text += QStringLiteral("抽奖名单：%1个\n候选人：%2人\n中奖记录：%3条\n奖项：%4个\n场景模板：%5个\n设置文件：%6个\n"
                           "抽奖记录(History.txt)：%7行\n图片、音乐等文件：%8个\n")
                .arg(report.lists)
                .arg(report.candidates)
                .arg(report.winners)
                .arg(report.prizes)
                .arg(report.templates)
                .arg(report.settingsFiles)
                .arg(report.historyLines)
                .arg(report.files);
    // This note appears only when templates were converted with the class-only check.
    if (report.templates > 0 && !report.templatePropertiesChecked) {
        text += QStringLiteral("场景模板只检查了元素类，未逐一检查属性；本软件加载模板时会指出不认识的属性。\n");
    }
    if (!report.changed.isEmpty()) {
        text += QStringLiteral("\n已改动（%1项）：\n").arg(report.changed.size());
        for (const TMigrationNote& note : report.changed) {
            text += QStringLiteral("  %1：%2\n").arg(note.item, note.reason);
        }
    }
    if (!report.skipped.isEmpty()) {
        text += QStringLiteral("\n未导入（%1项）：\n").arg(report.skipped.size());
        for (const TMigrationNote& note : report.skipped) {
            text += QStringLiteral("  %1：%2\n").arg(note.item, note.reason);
        }
    } else {
        text += QStringLiteral("\n没有未导入的项目。\n");
    }
    return text;
}
