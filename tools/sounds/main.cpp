// SPDX-License-Identifier: GPL-3.0-or-later
// corvala-sounds OUTDIR: composes the music and effects corvala ships and
// writes them into OUTDIR (the program's Music folder), OUTDIR/Start and
// OUTDIR/End. Everything is synthesised here; no recordings are used.
#include "TSynth.h"

#include "audio/TAudioFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

// A note as a midi number and a length in beats; line turns beats into seconds.
struct TNote
{
    int midi; // 0: rest
    double beats;
};

using TVoice = std::function<void(double t, double dur, int midi)>;

// Plays a melody from time start; returns the time after its last note.
double line(double start, double beat, const std::vector<TNote>& notes, const TVoice& voice)
{
    double t = start;
    for (const TNote& n : notes) {
        if (n.midi > 0) {
            // Each note sounds for 92% of its slot, so repeated notes stay separate: at 0.5 s a
            // beat, a 1.5-beat note plays 0.69 s and the next starts at 0.75 s.
            voice(t, n.beats * beat * 0.92, n.midi);
        }
        t += n.beats * beat;
    }
    return t;
}

// Chords as midi notes, one per bar.
using TChord = std::vector<int>;

// Start music: a march-like drum roll with brass stabs, four bars that loop.
std::vector<float> worldcup()
{
    // 132 beats a minute is about 0.455 s a beat; 16 beats make four four-beat bars, a loop of
    // about 7.27 s.
    const double beat = 60.0 / 132.0;
    TSynth s(16 * beat, true);
    const std::vector<TChord> chords = {{60, 64, 67}, {65, 69, 72}, {67, 71, 74}, {67, 71, 74, 77}};
    for (int bar = 0; bar < 4; ++bar) {
        const double t0 = bar * 4 * beat;
        // 32 strokes in a four-beat bar is eight a beat.
        for (int i = 0; i < 32; ++i) { // thirty-second notes
            const double t = t0 + i * beat / 8.0;
            // The last bar swells from 0.75 to about 0.99 (stroke 31: 0.75 + 0.25 × 31/32),
            // leading into the repeat.
            const double swell = bar == 3 ? 0.75 + 0.25 * i / 32.0 : 0.75;
            // Every fourth stroke, once per half beat, is accented, and strokes alternate slightly
            // left and right.
            s.snare(t, (i % 4 == 0 ? 0.55 : 0.3) * swell, i % 2 ? 0.15 : -0.15);
        }
        s.kick(t0, 0.9);
        s.kick(t0 + 2 * beat, 0.8);
        for (int i = 0; i < 8; ++i) {
            s.hat(t0 + i * beat / 2.0, i % 2 ? 0.5 : 0.3);
        }
        const TChord& chord = chords[static_cast<size_t>(bar)];
        for (int note : chord) {
            s.brass(t0, beat * 0.45, note, 0.35, 0.1);
            s.brass(t0 + 1.5 * beat, beat * 0.45, note, 0.3, 0.1);
            // The third stab jumps an octave except in the last bar.
            s.brass(t0 + 3.0 * beat, beat * 0.8, note + (bar == 3 ? 0 : 12), 0.22, -0.1);
        }
        // Bass two octaves under the chord's first note, then its fifth on beat 3: bar 0's 60
        // gives 36 and 43.
        s.bass(t0, beat * 0.9, chord[0] - 24, 0.7);
        s.bass(t0 + 2 * beat, beat * 0.9, chord[0] - 24 + 7, 0.6);
    }
    // A tom fill leads back to the top of the loop.
    const double fill = 14 * beat;
    // Eight sixteenths from beat 14 fill exactly the last two beats, falling in pitch; the first
    // four lean right, the rest left.
    const double toms[] = {196, 196, 165, 165, 131, 131, 110, 98};
    for (int i = 0; i < 8; ++i) {
        s.tom(fill + i * beat / 4.0, toms[i], 0.55, i < 4 ? 0.3 : -0.3);
    }
    s.crash(0.0, 0.6);
    // Reverb runs last because it processes whatever is in the buffer at that moment; notes added
    // after it would stay dry.
    s.reverb(0.25, 1.0);
    return s.finish();
}

// Start music: a plain snare roll over rolling timpani.
std::vector<float> drumRoll()
{
    // Half a second a beat, eight beats: a 4-s loop.
    const double beat = 0.5;
    TSynth s(8 * beat, true);
    for (int i = 0; i < 64; ++i) {
        const double t = i * beat / 8.0;
        // 64 strokes, one every 1/16 s, accented once a beat.
        s.snare(t, i % 8 == 0 ? 0.5 : 0.32, i % 2 ? 0.2 : -0.2);
    }
    for (int i = 0; i < 32; ++i) {
        // 32 timpani strokes every 1/8 s alternate between two pitches and sides, the lower pitch
        // on odd strokes; every fourth stroke is louder.
        s.tom(i * beat / 4.0, i % 2 ? 73.4 : 98.0, i % 4 == 0 ? 0.55 : 0.4, i % 2 ? 0.25 : -0.25);
    }
    s.kick(0.0, 0.8);
    s.kick(4 * beat, 0.7);
    s.reverb(0.3, 1.2);
    return s.finish();
}

// Start music: a bright dance beat with a pentatonic tune.
std::vector<float> happyBeat()
{
    const double beat = 60.0 / 128.0;
    // 128 beats a minute, 32 beats: eight bars of 15 s in all, so the four chords play twice.
    TSynth s(32 * beat, true);
    const std::vector<TChord> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 8; ++bar) {
        const double t0 = bar * 4 * beat;
        const TChord& chord = chords[static_cast<size_t>(bar % 4)];
        for (int b = 0; b < 4; ++b) {
            s.kick(t0 + b * beat, 0.85);
            // Snare on the second and fourth beats (b = 1 and 3).
            if (b % 2) {
                s.snare(t0 + b * beat, 0.45);
            }
            for (int h = 0; h < 4; ++h) {
                // Hats in sixteenths, loudest on each beat's off-beat eighth (h = 2).
                s.hat(t0 + (b + h / 4.0) * beat, h == 2 ? 0.45 : 0.2, 0.35);
            }
            // Bass alternates in eighths between an octave below the chord's first note and the
            // note itself.
            s.bass(t0 + b * beat, beat * 0.45, chord[0] - 12, 0.55);
            s.bass(t0 + (b + 0.5) * beat, beat * 0.4, chord[0], 0.4);
        }
        for (int note : chord) {
            s.pad(t0, 4 * beat, note, 0.5, 0.0);
        }
    }
    // Eight four-beat bars, 32 beats, the length of the loop; each trailing comment names the
    // bar's chord.
    const std::vector<TNote> tune = {
        {76, .5},  {79, .5}, {81, .5}, {79, .5}, {76, 1}, {74, 1}, // C
        {72, .5},  {74, .5}, {76, 1},  {69, 2}, // Am
        {72, .5},  {69, .5}, {72, .5}, {74, .5}, {76, 1}, {79, 1}, // F
        {74, 1.5}, {76, .5}, {74, 1},  {0, 1}, // G
        {76, .5},  {79, .5}, {81, .5}, {84, .5}, {81, 1}, {79, 1}, // C
        {76, 1},   {79, .5}, {76, .5}, {74, 1},  {72, 1}, // Am
        {69, .5},  {72, .5}, {74, .5}, {76, .5}, {79, 1}, {76, 1}, // F
        {74, 1},   {76, .5}, {74, .5}, {72, 2}, // G
    };
    // pluck ignores the slot length; each note holds for its fixed 1.6 s, so the last notes ring
    // past the end and wrap to the loop's start.
    line(0.0, beat, tune, [&](double t, double, int midi) { s.pluck(t, midi, 0.55, 0.15); });
    s.reverb(0.3, 1.0);
    return s.finish();
}

// Stop sound: a gong.
std::vector<float> dong()
{
    // Not looped: whatever still rings at 5 s is cut.
    TSynth s(5.0, false);
    s.gong(0.0, 98.0, 1.0);
    s.reverb(0.35, 2.0);
    return s.finish();
}

// Stop sound: a rising chime of tuned bells.
std::vector<float> chime()
{
    TSynth s(4.0, false);
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        // Strikes 0.16 s apart, panned from −0.3 to 0.3 (−0.3 + 0.2 × 3), the last one louder.
        s.bell(i * 0.16, notes[i], i == 3 ? 0.9 : 0.7, -0.3 + 0.2 * i);
    }
    s.reverb(0.4, 2.0);
    return s.finish();
}

// Stop sound: a short roll, a cymbal and a brass "ta-daa".
std::vector<float> reveal()
{
    TSynth s(3.6, false);
    for (int i = 0; i < 20; ++i) {
        // 20 strokes 30 ms apart grow from 0.15 to about 0.48 and end at 0.57 s, just before the
        // hit at 0.62 s.
        s.snare(i * 0.03, 0.15 + 0.35 * i / 20.0, i % 2 ? 0.2 : -0.2);
    }
    const double hit = 0.62;
    s.crash(hit, 0.8);
    s.tom(hit, 98.0, 0.8);
    s.kick(hit, 0.8);
    for (int note : {60, 64, 67, 72}) {
        // A short pickup chord five semitones lower, 0.16 s before the held chord on the hit.
        s.brass(hit - 0.16, 0.1, note - 5, 0.3);
        s.brass(hit, 1.6, note, 0.4);
    }
    s.bass(hit, 1.6, 36, 0.6);
    s.reverb(0.35, 1.8);
    return s.finish();
}

// Background: a calm tune in F with electric piano, bass and flute.
std::vector<float> calmTune()
{
    const double beat = 60.0 / 84.0;
    // 84 beats a minute, 64 beats: sixteen bars, about 45.7 s.
    TSynth s(64 * beat, true);
    const std::vector<TChord> chords = {
        {53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55}, {53, 57, 60}, {45, 48, 52}, {46, 50, 53}, {48, 52, 55},
        {50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}, {46, 50, 53}, {48, 52, 55}, {53, 57, 60}, {53, 57, 60}};
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const double t0 = static_cast<double>(bar) * 4 * beat;
        const TChord& c = chords[bar];
        // Broken chords in eighths, the way a pianist would accompany.
        const int pattern[] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int i = 0; i < 8; ++i) {
            // An octave up; the first eighth of each bar is accented.
            s.epiano(t0 + i * beat / 2.0, beat * 0.9, c[static_cast<size_t>(pattern[i])] + 12, i == 0 ? 0.5 : 0.35,
                     -0.2);
        }
        // Root an octave down for two beats, then its fifth for two.
        s.bass(t0, 2 * beat, c[0] - 12, 0.55);
        s.bass(t0 + 2 * beat, 2 * beat, c[0] - 12 + 7, 0.45);
        for (int note : c) {
            s.pad(t0, 4 * beat, note + 12, 0.35, 0.2);
        }
    }
    // Sixteen four-beat bars, the last one a rest, spanning the 64-beat loop.
    const std::vector<TNote> melody = {
        {69, 2},   {72, 1},  {69, 1}, // F
        {74, 2},   {72, 1},  {69, 1}, // Dm
        {70, 1.5}, {69, .5}, {67, 1}, {65, 1}, // Bb
        {67, 3},   {0, 1}, // C
        {69, 1},   {72, 1},  {77, 2}, // F
        {76, 1.5}, {74, .5}, {72, 2}, // Am
        {74, 1},   {72, 1},  {70, 1}, {69, 1}, // Bb
        {67, 2},   {64, 1},  {67, 1}, // C
        {65, 1},   {69, 1},  {74, 2}, // Dm
        {74, 1},   {77, 1},  {74, 1}, {70, 1}, // Bb
        {72, 2},   {69, 1},  {65, 1}, // F
        {67, 1},   {69, 1},  {67, 1}, {64, 1}, // C
        {65, 1},   {67, 1},  {70, 1}, {74, 1}, // Bb
        {72, 1.5}, {70, .5}, {69, 1}, {67, 1}, // C
        {65, 4}, // F
        {0, 4}, // F
    };
    line(0.0, beat, melody, [&](double t, double dur, int midi) { s.flute(t, dur, midi + 12, 0.55, 0.1); });
    s.reverb(0.35, 1.6);
    // A lower peak than the default 0.89 keeps the background music quieter.
    return s.finish(0.8);
}

// Background: a gentle pentatonic air with plucked strings and flute.
std::vector<float> pentatonicAir()
{
    const double beat = 60.0 / 76.0;
    // 76 beats a minute, 32 beats: eight bars, about 25.3 s.
    TSynth s(32 * beat, true);
    const std::vector<TChord> chords = {{50, 54, 57}, {47, 50, 54}, {43, 47, 50}, {45, 49, 52},
                                        {50, 54, 57}, {47, 50, 54}, {43, 47, 50}, {50, 54, 57}};
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const double t0 = static_cast<double>(bar) * 4 * beat;
        const TChord& c = chords[bar];
        for (int i = 0; i < 4; ++i) {
            // Four plucks a bar cycle through the chord's three notes, the first note returning on
            // beat 4.
            s.pluck(t0 + i * beat, c[static_cast<size_t>(i % 3)] + 12, 0.3, -0.3);
        }
        s.bass(t0, 4 * beat, c[0] - 12, 0.4);
        for (int note : c) {
            s.pad(t0, 4 * beat, note + 12, 0.4, 0.0);
        }
    }
    const std::vector<TNote> melody = {
        {69, 1},   {71, .5}, {69, .5}, {66, 1}, {64, 1}, // D
        {62, 1},   {64, 1},  {66, 2}, // Bm
        {71, 1},   {74, 1},  {71, 1},  {69, 1}, // G
        {66, 1},   {69, 1},  {64, 2}, // A
        {74, 1.5}, {71, .5}, {69, 1},  {66, 1}, // D
        {69, 1},   {71, 1},  {66, 2}, // Bm
        {64, 1},   {66, .5}, {69, .5}, {71, 1}, {69, 1}, // G
        {62, 3},   {0, 1}, // D
    };
    line(0.0, beat, melody, [&](double t, double dur, int midi) { s.flute(t, dur, midi + 12, 0.5, 0.15); });
    s.reverb(0.4, 1.8);
    return s.finish(0.8);
}

// Winner music: a festive march with brass, snare and tuba.
std::vector<float> awardMarch()
{
    const double beat = 60.0 / 116.0;
    // 116 beats a minute, eight bars; roots lists each bar's bass note.
    TSynth s(32 * beat, true);
    const std::vector<int> roots = {48, 48, 53, 55, 48, 45, 53, 48};
    for (int bar = 0; bar < 8; ++bar) {
        const double t0 = bar * 4 * beat;
        const int root = roots[static_cast<size_t>(bar)];
        s.kick(t0, 0.8);
        s.kick(t0 + 2 * beat, 0.7);
        for (int i = 0; i < 8; ++i) {
            s.snare(t0 + i * beat / 2.0, i % 2 ? 0.18 : 0.3, 0.1);
        }
        for (int i = 0; i < 4; ++i) { // a little roll into the next bar
            // Four thirty-seconds from beat 3.5, rising from 0.2 to 0.35.
            s.snare(t0 + 3.5 * beat + i * beat / 8.0, 0.2 + 0.05 * i, -0.1);
        }
        s.brass(t0, beat * 0.8, root - 12, 0.45);
        // A major third above the root on beat 2; root 45 gets the minor third, 48, instead of 49.
        s.brass(t0 + beat, beat * 0.4, root + 4 - (root == 45 ? 1 : 0), 0.2, 0.3);
        // Beat 3 plays the root's fifth in the octave below (root − 5); beat 4 plays it above
        // (root + 7).
        s.brass(t0 + 2 * beat, beat * 0.8, root - 5, 0.45);
        s.brass(t0 + 3 * beat, beat * 0.4, root + 7, 0.2, 0.3);
    }
    const std::vector<TNote> melody = {
        {67, .75}, {67, .25}, {72, 1},   {76, 1},  {72, 1}, // C
        {79, 2},   {76, 1},   {72, 1}, // C
        {69, 1},   {72, 1},   {77, 1.5}, {76, .5}, // F
        {74, 2},   {71, 1},   {67, 1}, // G
        {72, .75}, {72, .25}, {76, 1},   {79, 1},  {76, 1}, // C
        {81, 2},   {79, 1},   {76, 1}, // Am
        {77, 1},   {76, 1},   {74, 1},   {71, 1}, // F G
        {72, 3},   {0, 1}, // C
    };
    // The melody uses the same brass as the accompaniment, panned slightly left of it.
    line(0.0, beat, melody, [&](double t, double dur, int midi) { s.brass(t, dur, midi, 0.5, -0.1); });
    s.crash(0.0, 0.4);
    s.reverb(0.3, 1.4);
    return s.finish();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: corvala-sounds OUTDIR\n";
        return 2;
    }
    // The path is decoded from the local 8-bit encoding.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const struct
    {
        QString path;
        // The generator runs only when its piece is reached, so only one piece is synthesised at a
        // time.
        std::function<std::vector<float>()> make;
    } pieces[] = {
        {QStringLiteral("Start/worldcup.mp3"), worldcup},  {QStringLiteral("Start/鼓声滚动.mp3"), drumRoll},
        {QStringLiteral("Start/欢乐节拍.mp3"), happyBeat}, {QStringLiteral("End/dong.wav"), dong},
        {QStringLiteral("End/钟声.wav"), chime},           {QStringLiteral("End/揭晓.wav"), reveal},
        {QStringLiteral("背景音乐1.mp3"), calmTune},       {QStringLiteral("背景音乐2.mp3"), pentatonicAir},
        {QStringLiteral("颁奖进行曲.mp3"), awardMarch},
    };
    for (const auto& piece : pieces) {
        const QString path = out.filePath(piece.path);
        // Creates Start or End, or OUTDIR itself, before the file is written.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QString error;
        // Interleaved stereo at kRate; the first failure stops the run, so later pieces are not
        // written and the exit code is 1.
        if (!TAudioFileWriter::Write(path, piece.make(), TSynth::kRate, 2, &error)) {
            err << "corvala-sounds: " << path << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}
