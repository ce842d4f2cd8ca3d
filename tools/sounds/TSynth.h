// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// A small additive synthesiser for the sounds corvala ships: a stereo buffer
// and a handful of instruments that add notes into it. A looping buffer wraps
// notes that ring past its end to its start, so the loop has no seam.
class TSynth
{
public:
    static constexpr int kRate = 44100;

    TSynth(double seconds, bool loop);

    double seconds() const;

    // Drums. Times in seconds, gains about 0..1, pan -1 (left) to 1 (right).
    void kick(double t, double gain);
    void snare(double t, double gain, double pan = 0.0);
    void hat(double t, double gain, double pan = 0.3);
    void crash(double t, double gain);
    void tom(double t, double hz, double gain, double pan = 0.0);

    // Pitched instruments: midi note numbers, durations in seconds.
    void brass(double t, double dur, int midi, double gain, double pan = 0.0);
    void epiano(double t, double dur, int midi, double gain, double pan = 0.0);
    void pad(double t, double dur, int midi, double gain, double pan = 0.0);
    void bass(double t, double dur, int midi, double gain);
    void flute(double t, double dur, int midi, double gain, double pan = 0.0);
    void pluck(double t, int midi, double gain, double pan = 0.0);
    void bell(double t, int midi, double gain, double pan = 0.0);
    void gong(double t, double hz, double gain);

    // A plate-like reverb over the whole buffer; wet is the added share.
    void reverb(double wet, double roomSeconds);
    // Interleaved stereo scaled so the loudest sample sits at peak.
    std::vector<float> finish(double peak = 0.89) const;

    static double hz(int midi);

private:
    struct TPartial
    {
        double ratio;
        double gain;
        double decay; // seconds to fall by 1/e; 0: follows the note envelope only
    };

    void add(long frame, double left, double right);
    double noise();
    // Sum of partials under an attack/release envelope.
    void tone(double t, double dur, double f, const std::vector<TPartial>& partials, double attack, double release,
              double gain, double pan, double vibrato = 0.0);

    bool m_loop;
    std::vector<double> m_left;
    std::vector<double> m_right;
    std::uint32_t m_seed = 0x2545F491u;
};
