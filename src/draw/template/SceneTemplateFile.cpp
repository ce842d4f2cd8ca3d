// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/template/SceneTemplateFile.h"

#include "storage/TAtomicFile.h"
#include "storage/TextCodec.h"

#include <QFile>
#include <QFileInfo>

using namespace ComponentStream;

bool TSceneTemplateFile::Parse(QByteArrayView bytes, QString* error)
{
    // Every field is reset first, so a failed parse leaves nothing from an earlier file.
    systemRecords.clear();
    panel = TComponent();
    hasPanel = false;
    stacking.clear();

    TReader reader(bytes);
    for (int i = 0; i < kSystemRecords; ++i) {
        TComponent record;
        QString why;
        // Stops at the first bad record. Records already pushed stay in systemRecords, and the
        // message gives the record's 1-based number.
        if (!reader.ReadRecord(&record, &why)) {
            if (error) {
                *error = QStringLiteral("第%1个系统元素记录：%2").arg(i + 1).arg(why);
            }
            return false;
        }
        systemRecords.push_back(std::move(record));
    }
    QString why;
    if (!reader.ReadRecord(&panel, &why)) {
        // A half-read panel is discarded, and hasPanel stays false.
        panel = TComponent();
        if (error) {
            *error = QStringLiteral("场景面板记录：%1").arg(why);
        }
        return false;
    }
    hasPanel = true;
    // Everything after the panel record is GBK text. Lines are split on LF, a trailing CR is
    // dropped and empty lines are skipped, so "A\r\n\r\nB" gives A and B.
    const QString text = TextCodec::fromGbk(reader.rest());
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            stacking << line.toString();
        }
    }
    return true;
}

QByteArray TSceneTemplateFile::Serialize() const
{
    QByteArray out;
    for (const TComponent& record : systemRecords) {
        WriteRecord(out, record);
    }
    WriteRecord(out, panel);
    // Each name ends with CR LF, which Parse accepts. Blank lines skipped on reading are not
    // restored.
    for (const QString& name : stacking) {
        out += TextCodec::toGbk(name);
        out += "\r\n";
    }
    return out;
}

bool TSceneTemplateFile::ReadFile(const QString& fileName, TSceneTemplateFile* file, QString* error)
{
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("无法打开模板文件：%1").arg(in.errorString());
        }
        return false;
    }
    // The reported size is checked first, and the read is capped at one byte over the limit, so a
    // file that grew since the check is still refused.
    if (in.size() > kMaxFileSize) {
        if (error) {
            *error = QStringLiteral("模板文件过大（%1字节）").arg(in.size());
        }
        return false;
    }
    const QByteArray bytes = in.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize) {
        if (error) {
            *error = QStringLiteral("模板文件过大");
        }
        return false;
    }
    return file->Parse(bytes, error);
}

bool TSceneTemplateFile::WriteFile(const QString& fileName, const QByteArray& bytes, QString* error)
{
    // Whole or not at all: a full disk keeps the template the operator had.
    QString reason;
    bool inPlace = false;
    if (TAtomicFile::writeFile(fileName, bytes, &reason, &inPlace)) {
        return true;
    }
    if (error) {
        // Only the file name goes into the message. failureText combines it with the reason and
        // whether the write went in place.
        const QString name = QFileInfo(fileName).fileName();
        *error = TAtomicFile::failureText(QStringLiteral("无法保存模板文件\"%1\"").arg(name),
                                          QStringLiteral("模板文件\"%1\"").arg(name), reason, inPlace);
    }
    return false;
}

QString TSceneTemplateFile::Dump() const
{
    QString text;
    for (const TComponent& record : systemRecords) {
        text += ComponentStream::Dump(record);
    }
    // The panel is shown only after it was read successfully.
    if (hasPanel) {
        text += ComponentStream::Dump(panel);
    }
    text += QStringLiteral("stacking\n");
    for (const QString& name : stacking) {
        text += QStringLiteral("  ") + name + u'\n';
    }
    return text + QStringLiteral("end\n");
}
