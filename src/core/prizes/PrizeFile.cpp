// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/prizes/PrizeFile.h"

#include "storage/TIniFileEx.h"

#include <QFileInfo>

namespace {

// The key names of a prize's section. LoadPrizes and SavePrizes share these constants, so renaming
// one changes both reading and writing, and files written before the rename lose that value on
// load.
const QString kPrizeName = QStringLiteral("PrizeName");
const QString kPictureName = QStringLiteral("PictureName");
const QString kTotal = QStringLiteral("Total");
const QString kAccumul = QStringLiteral("Accumul");
const QString kEachDraw = QStringLiteral("EachDraw");
const QString kFontSize = QStringLiteral("FontSize");
const QString kGroupId = QStringLiteral("Group_ID");
const QString kDefaultList = QStringLiteral("DefaultList");
const QString kExcludeList = QStringLiteral("ExcludeList");
const QString kDistributeList = QStringLiteral("DistributeList");
const QString kFilterComp = QStringLiteral("FilterComp");
const QString kFilterValue = QStringLiteral("FilterValue");
const QString kSignedInOnly = QStringLiteral("SignedInOnly");

// True when the file failed to load, and then the reason names the file by its base name and gives
// the loader's error text. SavePrizes, FlushPrizeFile and UpdatePrizeAccumul call it before
// writing, so a damaged file is left as it is on disk.
bool refuseDamagedFile(const TIniFileEx& prizeFile, QString* error)
{
    if (!prizeFile.hasError()) {
        return false;
    }
    if (error) {
        *error = QStringLiteral("奖项文件“%1”不能使用（%2），为免丢失其中的奖项或错记中奖者，未保存任何更改。"
                                "请修复该文件或从备份恢复后重新启动。")
                     .arg(QFileInfo(prizeFile.fileName()).fileName(), prizeFile.errorString());
    }
    return true;
}

} // namespace

void LoadPrizes(TPrizes& prizes, const TIniFileEx& prizeFile, QStringList* presetWinnerNames)
{
    const QStringList sections = prizeFile.ReadSections();
    // The sections are read into a separate list, and prizes is replaced by a move once all of
    // them are read, so the caller's list is never left half filled.
    TPrizes loaded;
    loaded.reserve(sections.size());
    for (const QString& section : sections) {
        TPrize p;
        p.Prize = section;
        p.PrizeName = prizeFile.ReadString(section, kPrizeName, QString());
        p.PictureName = prizeFile.ReadString(section, kPictureName, QString());
        // A missing Total reads as 1, the same default TPrize has, so a section without the key
        // still describes one winner.
        p.Total = prizeFile.ReadInteger(section, kTotal, 1);
        p.Accumul = prizeFile.ReadInteger(section, kAccumul, 0);
        p.EachDraw = prizeFile.ReadInteger(section, kEachDraw, 0);
        p.FontSize = prizeFile.ReadInteger(section, kFontSize, 0);
        p.Group_ID = prizeFile.ReadInteger(section, kGroupId, 0);
        p.DefaultList = TPrize::LinesFromText(prizeFile.ReadString(section, kDefaultList, QString()));
        p.ExcludeList = TPrize::LinesFromText(prizeFile.ReadString(section, kExcludeList, QString()));
        p.DistributeList = TPrize::LinesFromText(prizeFile.ReadString(section, kDistributeList, QString()));
        // Only the low byte is kept. For example, a stored 258 (0x102) becomes 2, and a stored -1
        // becomes 0xFFFFFFFF & 0xFF, which is 255.
        p.FilterComp = quint8(quint32(prizeFile.ReadInteger(section, kFilterComp, 0)) & 0xFFu);
        p.FilterValue = prizeFile.ReadString(section, kFilterValue, QString());
        p.SignedInOnly = prizeFile.ReadBool(section, kSignedInOnly, false);
        loaded.append(std::move(p));
    }
    prizes = std::move(loaded);
    if (presetWinnerNames) {
        *presetWinnerNames = BuildPresetWinnerNames(prizes);
    }
}

// The lines are taken as stored, still in the "Number=batch" form, and prizes are visited in
// order. A number pre-set under two prizes appears twice.
QStringList BuildPresetWinnerNames(const TPrizes& prizes)
{
    QStringList names;
    for (const TPrize& p : prizes) {
        names += p.DefaultList;
    }
    return names;
}

bool SavePrizes(const TPrizes& prizes, TIniFileEx& prizeFile, QString* error)
{
    if (refuseDamagedFile(prizeFile, error)) {
        return false;
    }
    // Each prize is compared only with the prizes before it, so the first clash found reports the
    // later title first. Nothing has been written when this check refuses.
    for (qsizetype i = 0; i < prizes.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (prizes.at(i).Prize.compare(prizes.at(j).Prize, Qt::CaseInsensitive) == 0) {
                if (error) {
                    *error = QStringLiteral("奖项名称“%1”与“%2”重复（不区分大小写），请改用其它名称！")
                                 .arg(prizes.at(i).Prize, prizes.at(j).Prize);
                }
                return false;
            }
        }
    }

    // Every section is dropped before writing, so the sections of removed or renamed prizes vanish
    // and the sections are written anew in list order.
    prizeFile.ClearSections();
    for (const TPrize& p : prizes) {
        const QString& section = p.Prize;
        prizeFile.WriteString(section, kPrizeName, p.PrizeName);
        prizeFile.WriteString(section, kPictureName, p.PictureName);
        prizeFile.WriteInteger(section, kTotal, p.Total);
        prizeFile.WriteInteger(section, kAccumul, p.Accumul);
        prizeFile.WriteInteger(section, kEachDraw, p.EachDraw);
        prizeFile.WriteInteger(section, kFontSize, p.FontSize);
        prizeFile.WriteInteger(section, kGroupId, p.Group_ID);
        prizeFile.WriteString(section, kDefaultList, TPrize::LinesToText(p.DefaultList));
        prizeFile.WriteString(section, kExcludeList, TPrize::LinesToText(p.ExcludeList));
        prizeFile.WriteString(section, kDistributeList, TPrize::LinesToText(p.DistributeList));
        prizeFile.WriteInteger(section, kFilterComp, p.FilterComp);
        prizeFile.WriteString(section, kFilterValue, p.FilterValue);
        // Only when set, so the files of prizes without it stay as they were.
        if (p.SignedInOnly) {
            // This works because of the clear above: a prize with SignedInOnly off has no key at
            // all, and on load that reads as the default, false.
            prizeFile.WriteBool(section, kSignedInOnly, true);
        }
    }
    // The in-memory sections reach the disk only here; a write failure comes back through error.
    return prizeFile.UpdateFile(error);
}

bool FlushPrizeFile(TIniFileEx& prizeFile, QString* error)
{
    if (refuseDamagedFile(prizeFile, error)) {
        return false;
    }
    return prizeFile.UpdateFile(error);
}

// Only the prize's Accumul key is rewritten; every other key of its section and of other sections
// stays as loaded. An index out of range leaves both the record and the file untouched.
bool UpdatePrizeAccumul(TPrizes& prizes, qsizetype index, qint32 accumul, TIniFileEx& prizeFile, QString* error)
{
    if (index < 0 || index >= prizes.size()) {
        if (error) {
            *error = QStringLiteral("奖项序号%1超出范围").arg(index);
        }
        return false;
    }
    TPrize& p = prizes[index];
    p.Accumul = accumul;
    if (refuseDamagedFile(prizeFile, error)) {
        return false;
    }
    prizeFile.WriteInteger(p.Prize, kAccumul, accumul);
    return prizeFile.UpdateFile(error);
}

// A linear scan that returns the first match. An empty list or an unknown title gives -1.
qsizetype IndexOfPrize(const TPrizes& prizes, const QString& title)
{
    for (qsizetype i = 0; i < prizes.size(); ++i) {
        if (prizes.at(i).Prize.compare(title, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}
