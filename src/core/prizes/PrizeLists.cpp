// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/prizes/PrizeLists.h"

namespace PrizeLists {

namespace {

// Lines this short are left undecoded without an error; a full rule needs the 16 characters read
// below.
constexpr qsizetype kUndecodedLength = 14;

// Upper-case hex padded on the left, for example 255 at width 4 gives "00FF". rightJustified does
// not truncate, so a value wider than the width keeps all its digits.
QString hexField(quint32 value, int width)
{
    return QString::number(value, 16).toUpper().rightJustified(width, u'0');
}

// An empty slice is refused, so a field cut short by a short line fails. Lower-case digits are
// accepted as well, although the encoder writes only upper case.
bool isHexText(QStringView text)
{
    if (text.isEmpty()) {
        return false;
    }
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace

// For example, ("A12", 2) gives "A12=2".
QString EncodeDefaultLine(const QString& number, int batch)
{
    return number % u'=' % QString::number(batch);
}

std::optional<TPresetWinner> DecodeDefaultLine(const QString& line)
{
    // The batch is digits only, so the last "=" separates it even when a
    // number itself holds one.
    const qsizetype eq = line.lastIndexOf(u'=');
    if (eq < 0) {
        return std::nullopt;
    }
    bool ok = false;
    // For example, "A=B= 3" splits at the last "=", which gives the number "A=B" and the batch 3.
    // "A12=x" gives no value.
    const int batch = line.mid(eq + 1).trimmed().toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return TPresetWinner{line.left(eq).trimmed(), batch};
}

QString EncodeExcludeLine(const QString& number)
{
    return number % u"=0";
}

// For example, "A12=0" and "A12" both give "A12".
QString ExcludeLineNumber(const QString& line)
{
    const qsizetype eq = line.lastIndexOf(u'=');
    return (eq < 0 ? line : line.left(eq)).trimmed();
}

bool EncodeDistributeLine(const TDistributeRule& rule, QString* line, QString* error)
{
    // Zone is not range-checked. A negative zone still fits eight digits through the quint32 cast,
    // for example -1 gives "FFFFFFFF", which decodes back to -1.
    if (rule.Quota < 0 || rule.Quota > kMaxQuota || rule.Batch < 0 || rule.Batch > kMaxBatch) {
        if (error) {
            *error = QStringLiteral("分配名额和批次须在0到%1之间").arg(kMaxQuota);
        }
        return false;
    }
    *line = hexField(quint32(rule.Zone), 8) % hexField(quint32(rule.Quota), 4) % hexField(quint32(rule.Batch), 4);
    return true;
}

std::optional<TDistributeRule> DecodeDistributeLine(const QString& line, QString* error)
{
    if (line.size() <= kUndecodedLength) {
        return std::nullopt;
    }
    const QStringView text(line);
    const QStringView zone = text.mid(0, 8);
    const QStringView quota = text.mid(8, 4);
    const QStringView batch = text.mid(12, 4);
    if (!isHexText(zone) || !isHexText(quota) || !isHexText(batch)) {
        if (error) {
            *error = QStringLiteral("区号分配“%1”不是有效的十六进制数字").arg(line);
        }
        return std::nullopt;
    }
    TDistributeRule rule;
    // Only the first 16 characters are read; anything after them is ignored.
    rule.Zone = qint32(zone.toUInt(nullptr, 16));
    rule.Quota = int(quota.toUInt(nullptr, 16));
    rule.Batch = int(batch.toUInt(nullptr, 16));
    return rule;
}

} // namespace PrizeLists
