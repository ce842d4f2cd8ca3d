// SPDX-License-Identifier: GPL-3.0-or-later
// corvala-cli play: a quick check of a sound file through the program's own
// player, with the same filters and output as on stage.
#include "TCliRegistry.h"

#include "audio/TBassPlay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

namespace {

// Plays FILE through TBassPlay and stays in the Qt event loop until playback stops, decoding fails
// or the time limit runs out. It returns 2 for bad arguments, 1 for a missing or unplayable file,
// and otherwise the event loop's exit code.
int runPlay(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString file;
    bool loop = false;
    // -1 means no time limit, because only values of 0 or more start the timer below.
    double seconds = -1.0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--loop") {
            loop = true;
        } else if (a == u"--seconds" && i + 1 < args.size()) {
            bool ok = false;
            seconds = args[++i].toDouble(&ok);
            if (!ok || seconds < 0) {
                err << "corvala-cli play: --seconds needs a number of seconds\n";
                return 2;
            }
        } else if (file.isEmpty() && !a.startsWith(u"--")) {
            file = a;
        } else {
            err << "corvala-cli play: unexpected argument '" << a << "'\n";
            return 2;
        }
    }
    if (file.isEmpty()) {
        err << "usage: corvala-cli play FILE [--loop] [--seconds N]\n";
        return 2;
    }
    if (!QFileInfo(file).isFile()) {
        err << "corvala-cli play: " << file << ": no such file\n";
        return 1;
    }

    TBassPlay player;
    // An init message is only reported, and the command still goes on to Play.
    QObject::connect(&player, &IAudioPlayer::OnInitMessage, &player, [&err](const QString& text) {
        err << text << " (playing silently)\n";
        err.flush();
    });
    player.Initialize();
    if (!player.Play(file, loop)) {
        err << "corvala-cli play: " << file << ": not a playable sound file\n";
        return 1;
    }

    bool described = false;
    // Connected after Play succeeds. The description is printed once, at the first state change
    // that has a known length. A lost stream exits with 1, and reaching psStopped exits with 0.
    QObject::connect(&player, &IAudioPlayer::OnStateChange, &player, [&] {
        if (!described && player.Length() > 0) {
            described = true;
            out << "正在播放 " << player.FileName() << "\n" << player.InfoText() << "\n";
            out.flush();
        }
        if (!player.HasStream()) {
            err << "corvala-cli play: " << file << ": the file could not be decoded\n";
            QCoreApplication::exit(1);
        } else if (player.State() == TPlayState::psStopped) {
            QCoreApplication::exit(0);
        }
    });
    if (seconds >= 0) {
        // The delay is truncated to whole milliseconds: --seconds 2.5 gives 2500 ms, and --seconds
        // 0 exits as soon as the event loop runs.
        QTimer::singleShot(static_cast<int>(seconds * 1000), &player, [] { QCoreApplication::exit(0); });
    }
    const int rc = QCoreApplication::exec();
    // The position is printed only after a clean stop or the time limit, never after a decode
    // failure.
    if (rc == 0) {
        out << "位置 " << player.Position() << " ms / " << player.Length() << " ms\n";
    }
    player.Stop();
    return rc;
}

const TCliRegistry::Registrar registrar(
    {QStringLiteral("play"),
     QStringLiteral("  corvala-cli play FILE [--loop] [--seconds N]   play a sound file through the player\n"),
     &runPlay});

} // namespace
