// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TSeedCommitment.h"

#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"
#include "draw/task/TVerifiableDraw.h"
#include "storage/TAtomicFile.h"

#include <QFile>

// Keeps a reference to the database, so the database must outlive this object; file names are
// appended to dataPath with no separator added.
TSeedCommitment::TSeedCommitment(TLotteryDatabase& database, const QString& dataPath)
    : m_database(database)
    , m_dataPath(dataPath)
{
}

void TSeedCommitment::Start(const TTell& tell)
{
    // A second Start while a seed is held does nothing, so the committed seed and the round count
    // are kept.
    if (active()) {
        return;
    }
    // A seed left by a run that stopped before its reveal is still the one
    // the audience saw committed.
    const QString seedFile = TVerifiableDraw::SeedFileIn(m_dataPath);
    QByteArray seed = TVerifiableDraw::LoadSeed(seedFile);
    // An empty load means the seed file is missing, unreadable or not 64 hex digits, so a new seed
    // is made; otherwise the commitment is logged with resumed set.
    const bool fresh = seed.isEmpty();
    QString error;
    if (fresh) {
        seed = TVerifiableDraw::NewSeed();
        // The seed is saved before its commitment is logged, so a logged commitment has a saved
        // seed behind it after a restart.
        if (!TVerifiableDraw::SaveSeed(seedFile, seed, &error)) {
            tell(QStringLiteral("无法开始可验证抽奖（种子无法保存），本次按普通方式抽奖：\n") + error);
            return;
        }
    }
    const QString commitment = TVerifiableDraw::Commitment(seed);
    TDbError dbError;
    if (!TDrawLog::AppendAlone(m_database.connection(),
                               {QStringLiteral("commitment"),
                                {{QStringLiteral("commitment"), commitment}, {QStringLiteral("resumed"), !fresh}}},
                               &dbError)) {
        // Only a seed made in this call is deleted; a resumed seed file stays for the next
        // attempt.
        if (fresh) {
            QFile::remove(seedFile);
        }
        tell(QStringLiteral("无法开始可验证抽奖（抽奖日志写入失败），本次按普通方式抽奖：\n") + dbError.message);
        return;
    }
    // The members are set only after the log write, so active() turns true only for a logged
    // commitment; the round count restarts at zero even when resuming.
    m_seed = seed;
    m_commitment = commitment;
    m_rounds = 0;
    // A file to print or hand to a notary before the first round.
    const QString commitmentFile = m_dataPath + QStringLiteral("抽奖承诺-%1.txt").arg(commitment.left(16));
    QString fileNote;
    // A failure to write this file does not stop the draw; it is only added to the message.
    if (TAtomicFile::writeFile(commitmentFile,
                               (QStringLiteral("可验证抽奖承诺（种子的 SHA-256）：\n") + commitment + u'\n').toUtf8(),
                               &error)) {
        fileNote = QStringLiteral("\n\n已保存到：") + commitmentFile;
    } else {
        fileNote = QStringLiteral("\n\n（承诺文件未能保存：%1）").arg(error);
    }
    tell(QStringLiteral("本场为可验证抽奖。抽奖开始前请公布以下承诺（种子的 SHA-256）：\n") + commitment + fileNote);
}

bool TSeedCommitment::Reveal(QString* file, QString* error)
{
    if (!active()) {
        if (error) {
            *error = QStringLiteral("当前没有可验证抽奖的种子需要公布");
        }
        return false;
    }
    QString head;
    TDbError dbError;
    const QString seedHex = QString::fromLatin1(m_seed.toHex());
    // AppendAlone fills head, which is passed on into the verification file.
    if (!TDrawLog::AppendAlone(m_database.connection(),
                               {QStringLiteral("reveal"),
                                {{QStringLiteral("seed"), seedHex}, {QStringLiteral("commitment"), m_commitment}}},
                               &dbError, &head)) {
        // On a log failure the seed, the commitment and the seed file are all kept, so active()
        // stays true and a later Reveal can try again.
        if (error) {
            *error = QStringLiteral("种子未能写入抽奖日志，下次关闭抽奖时再公布：") + dbError.message;
        }
        return false;
    }
    // The seed is in the log now; the file is a copy to hand out.
    const QString out = TVerifiableDraw::VerificationFileIn(m_dataPath, m_commitment);
    QString fileError;
    const bool exported = TVerifiableDraw::ExportVerificationFile(out, m_seed, head, m_rounds, &fileError);
    // From here the commitment is over: the seed file and the held seed go whether or not the
    // export worked, so a failed export returns false with active() already false.
    QFile::remove(TVerifiableDraw::SeedFileIn(m_dataPath));
    m_seed.clear();
    m_commitment.clear();
    if (!exported) {
        if (error) {
            *error = QStringLiteral("种子已写入抽奖日志（corvala-cli log 可查看），但验证文件未能保存：") + fileError;
        }
        return false;
    }
    if (file) {
        *file = out;
    }
    return true;
}
