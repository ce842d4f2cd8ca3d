// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The line encodings of a prize's three rule lists.
namespace PrizeLists {

// DefaultList: a pre-set winner, "Number=batch" with the batch (round of the
// prize) counted from 1.
struct TPresetWinner
{
    QString Number;
    int Batch = 1;
};

QString EncodeDefaultLine(const QString& number, int batch);
// No value when the line has no "=" or the batch is not a whole number.
std::optional<TPresetWinner> DecodeDefaultLine(const QString& line);

// ExcludeList: an excluded candidate, "Number=0".
QString EncodeExcludeLine(const QString& number);
// The number of an exclude line (the whole line when it has no "=").
QString ExcludeLineNumber(const QString& line);

// DistributeList: a zone quota, 16 upper-case hexadecimal digits: the zone in
// 8, the quota in 4, the batch in 4.
struct TDistributeRule
{
    qint32 Zone = 0;
    int Quota = 0;
    int Batch = 0;
};

constexpr int kMaxQuota = 0xFFFF;
constexpr int kMaxBatch = 0xFFFF;

// False with the reason when quota or batch does not fit its four digits.
bool EncodeDistributeLine(const TDistributeRule& rule, QString* line, QString* error = nullptr);
// Lines of 14 characters or fewer are not decoded (no value, no error);
// longer ones are read from their fixed positions. A position holding
// something other than hexadecimal digits gives no value and the reason.
std::optional<TDistributeRule> DecodeDistributeLine(const QString& line, QString* error = nullptr);

} // namespace PrizeLists
