// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/ui/TDesignerClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace ComponentStream;

namespace DesignerClipboard {

namespace {

// A paste names one element; anything larger is no copied element.
constexpr qsizetype kMaxTextLength = 4 * 1024 * 1024;

// Stores the reason only when the caller passed somewhere to keep it, and always returns false so
// each check can reject in a single return statement.
bool fail(QString* error, const QString& why)
{
    if (error) {
        *error = why;
    }
    return false;
}

} // namespace

bool IsPastableClass(const QByteArray& className)
{
    // A record whose class name is not in this list is refused by FromText, even when its bytes
    // decode cleanly.
    static const QList<QByteArray> classes = {"TALabel",    "TAImage",       "TAButton",       "TAMarqueeText",
                                              "TACouplets", "TAColorLights", "TATextImageList"};
    return classes.contains(className);
}

QString ToText(const TComponent& record)
{
    QByteArray bytes;
    // The bytes are the template codec's record; base64 turns them into plain Latin-1 text, and
    // the marker in front lets FromText tell them from any other clipboard text.
    WriteRecord(bytes, record);
    return QString::fromLatin1(kMarker) + QString::fromLatin1(bytes.toBase64());
}

bool FromText(const QString& text, TComponent* record, QString* error)
{
    const QString trimmed = text.trimmed();
    // The size limit is checked before any decoding, so oversized text is never decoded. Trimming
    // lets a paste carry surrounding blanks or line breaks.
    if (trimmed.size() > kMaxTextLength || !trimmed.startsWith(QLatin1StringView(kMarker))) {
        return fail(error, QStringLiteral("剪贴板中没有复制的元件"));
    }
    // Strict decoding: any character outside base64 fails the paste instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(trimmed.mid(qsizetype(qstrlen(kMarker))).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return fail(error, QStringLiteral("剪贴板中的元件数据已损坏"));
    }
    TReader reader(*decoded);
    TComponent read;
    QString why;
    if (!reader.ReadRecord(&read, &why)) {
        return fail(error, QStringLiteral("剪贴板中的元件数据已损坏：") + why);
    }
    // A paste makes exactly one element, so bytes left after the record, or a record with
    // children, count as damaged data.
    if (!reader.atEnd() || !read.children.empty()) {
        return fail(error, QStringLiteral("剪贴板中的元件数据已损坏"));
    }
    if (!IsPastableClass(read.className)) {
        return fail(error, QStringLiteral("剪贴板中的元件类型不能粘贴：") + QString::fromLatin1(read.className));
    }
    *record = std::move(read);
    return true;
}

void Put(const TComponent& record)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(ToText(record));
    }
}

bool Take(TComponent* record)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // No error pointer is passed, so the reason is dropped; a missing clipboard also gives false.
    return clipboard && FromText(clipboard->text(), record);
}

} // namespace DesignerClipboard
