// SPDX-License-Identifier: GPL-3.0-or-later
#include "TSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

long toFrame(double t)
{
    // Rounds to the nearest frame: 0.5 s becomes 22050 frames at 44100 Hz.
    return std::lround(t * TSynth::kRate);
}

} // namespace

TSynth::TSynth(double seconds, bool loop)
    : m_loop(loop)
    , m_left(static_cast<size_t>(toFrame(seconds)), 0.0)
    , m_right(static_cast<size_t>(toFrame(seconds)), 0.0)
{
}

double TSynth::seconds() const
{
    return static_cast<double>(m_left.size()) / kRate;
}

double TSynth::hz(int midi)
{
    // Equal temperament around note 69 at 440 Hz: note 60 gives 440 × 2^(−9/12) ≈ 261.6 Hz.
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

void TSynth::add(long frame, double left, double right)
{
    const long size = static_cast<long>(m_left.size());
    if (m_loop) {
        // The double modulo also wraps negative frames: with 100 frames, −3 lands on 97 and 250 on
        // 50.
        frame = ((frame % size) + size) % size;
    } else if (frame < 0 || frame >= size) {
        return;
    }
    m_left[static_cast<size_t>(frame)] += left;
    m_right[static_cast<size_t>(frame)] += right;
}

double TSynth::noise()
{
    // xorshift: the same sounds on every build
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    // The 32-bit state maps to [−1, 1); it never becomes zero because it starts non-zero and each
    // xorshift step is invertible. The sequence runs on across calls, so each drum's noise depends
    // on every noise call made before it.
    return static_cast<double>(m_seed) / 2147483648.0 - 1.0;
}

void TSynth::tone(double t, double dur, double f, const std::vector<TPartial>& partials, double attack, double release,
                  double gain, double pan, double vibrato)
{
    // Envelopes and pitch move at a control rate; in between, each partial
    // turns as a phasor and its amplitude is interpolated linearly.
    constexpr long kBlock = 16;
    // Only the far side is attenuated: pan 0.3 gives left 0.7 × gain and right 1.0 × gain; pan 0
    // leaves both at gain.
    const double left = gain * std::min(1.0, 1.0 - pan);
    const double right = gain * std::min(1.0, 1.0 + pan);
    const long start = toFrame(t);
    // Renders five release time constants past the note's end, where the envelope is down to e^−5
    // ≈ 0.0067, unless the silence check below stops sooner.
    const long frames = toFrame(dur + 5.0 * release);
    auto envelope = [&](double x) {
        // Linear rise to 1 over attack, then after dur an exponential fall with time constant
        // release.
        double env = x < attack ? x / attack : 1.0;
        return x > dur ? env * std::exp(-(x - dur) / release) : env;
    };
    auto amplitude = [&](const TPartial& part, double x) {
        return part.gain * envelope(x) * (part.decay > 0.0 ? std::exp(-x / part.decay) : 1.0);
    };
    std::vector<double> phase(partials.size(), 0.0);
    for (long b = 0; b < frames; b += kBlock) {
        const double x0 = static_cast<double>(b) / kRate;
        const double x1 = static_cast<double>(b + kBlock) / kRate;
        // Vibrato at 5.2 Hz, its depth a fraction of the pitch, faded in over the first 0.3 s; it
        // is read once per 16-frame block.
        const double bend = 1.0 + vibrato * std::sin(kTwoPi * 5.2 * x0) * std::min(1.0, x0 / 0.3);
        // Only checked after the note has ended, so the held part is never cut short.
        if (x0 > dur) {
            double loudest = 0.0;
            for (const TPartial& part : partials) {
                loudest = std::max(loudest, amplitude(part, x0));
            }
            if (loudest < 1e-4) { // -80 dB: the note has died away
                break;
            }
        }
        double block[kBlock] = {};
        for (size_t p = 0; p < partials.size(); ++p) {
            const double w = kTwoPi * f * partials[p].ratio * bend / kRate;
            // Partials at or above half the sample rate (22050 Hz) would alias and are skipped,
            // for example ratio 10 of a 2.5 kHz note.
            if (w >= std::numbers::pi) {
                continue;
            }
            const double a0 = amplitude(partials[p], x0);
            const double step = (amplitude(partials[p], x1) - a0) / kBlock;
            // Each block restarts the rotation from the stored phase, so rounding error in the
            // recursion cannot build up over a long note.
            double re = std::cos(phase[p]);
            double im = std::sin(phase[p]);
            const double cw = std::cos(w);
            const double sw = std::sin(w);
            for (long i = 0; i < kBlock; ++i) {
                // Rotating (re, im) by w each frame makes im the sine of the running phase; the
                // amplitude steps linearly from a0 towards the next block's value.
                block[i] += (a0 + step * static_cast<double>(i)) * im;
                const double nre = re * cw - im * sw;
                im = re * sw + im * cw;
                re = nre;
            }
            phase[p] = std::fmod(phase[p] + w * kBlock, kTwoPi);
        }
        // The last block may be partial; frames past the note's length are not added.
        for (long i = 0; i < kBlock && b + i < frames; ++i) {
            add(start + b + i, block[i] * left, block[i] * right);
        }
    }
}

void TSynth::kick(double t, double gain)
{
    const long start = toFrame(t);
    double phase = 0.0;
    for (long i = 0; i < toFrame(0.5); ++i) {
        const double x = static_cast<double>(i) / kRate;
        // The pitch falls from 143 Hz at the strike towards 48 Hz with a 35-ms time constant;
        // summing the phase keeps the sweep continuous.
        phase += kTwoPi * (48.0 + 95.0 * std::exp(-x / 0.035)) / kRate;
        const double v = gain * (std::sin(phase) * std::exp(-x / 0.22) + 0.25 * noise() * std::exp(-x / 0.004));
        add(start + i, v, v);
    }
}

void TSynth::snare(double t, double gain, double pan)
{
    const long start = toFrame(t);
    double last = 0.0;
    double phase = 0.0;
    for (long i = 0; i < toFrame(0.3); ++i) {
        const double x = static_cast<double>(i) / kRate;
        const double n = noise();
        const double bright = n - 0.6 * last; // tilt the noise towards the snares' rattle
        last = n;
        phase += kTwoPi * 185.0 / kRate;
        const double v = gain * (0.55 * bright * std::exp(-x / 0.065) + 0.5 * std::sin(phase) * std::exp(-x / 0.045));
        add(start + i, v * std::min(1.0, 1.0 - pan), v * std::min(1.0, 1.0 + pan));
    }
}

void TSynth::hat(double t, double gain, double pan)
{
    const long start = toFrame(t);
    double a = 0.0;
    double b = 0.0;
    for (long i = 0; i < toFrame(0.12); ++i) {
        const double x = static_cast<double>(i) / kRate;
        const double n = noise();
        const double high = n - 2.0 * a + b; // second difference: only the sizzle
        b = a;
        a = n;
        const double v = 0.25 * gain * high * std::exp(-x / 0.025);
        add(start + i, v * std::min(1.0, 1.0 - pan), v * std::min(1.0, 1.0 + pan));
    }
}

void TSynth::crash(double t, double gain)
{
    const long start = toFrame(t);
    double lastL = 0.0;
    double lastR = 0.0;
    for (long i = 0; i < toFrame(3.0); ++i) {
        const double x = static_cast<double>(i) / kRate;
        const double env = gain * 0.3 * std::min(1.0, x / 0.003) * std::exp(-x / 0.8);
        const double l = noise();
        const double r = noise();
        // Independent noise per channel, each first-differenced to favour the highs, makes the
        // cymbal wide.
        add(start + i, env * (l - lastL), env * (r - lastR));
        lastL = l;
        lastR = r;
    }
}

void TSynth::tom(double t, double f, double gain, double pan)
{
    const long start = toFrame(t);
    double phase = 0.0;
    for (long i = 0; i < toFrame(0.9); ++i) {
        const double x = static_cast<double>(i) / kRate;
        // Starts 25% above f and settles to it with a 40-ms time constant.
        phase += kTwoPi * f * (1.0 + 0.25 * std::exp(-x / 0.04)) / kRate;
        const double v = gain * (std::sin(phase) * std::exp(-x / 0.28) + 0.15 * noise() * std::exp(-x / 0.01));
        add(start + i, v * std::min(1.0, 1.0 - pan), v * std::min(1.0, 1.0 + pan));
    }
}

void TSynth::brass(double t, double dur, int midi, double gain, double pan)
{
    std::vector<TPartial> partials;
    for (int n = 1; n <= 10; ++n) {
        // Ten harmonics falling as 1/n^1.15: n = 2 gets about 0.45, n = 10 about 0.071; no partial
        // has its own decay.
        partials.push_back({double(n), 1.0 / std::pow(n, 1.15), 0.0});
    }
    tone(t, dur, hz(midi), partials, 0.035, 0.09, gain * 0.35, pan, 0.004);
}

void TSynth::epiano(double t, double dur, int midi, double gain, double pan)
{
    tone(t, dur, hz(midi), {{1, 1.0, 2.6}, {2, 0.3, 1.1}, {3, 0.1, 0.5}, {4, 0.06, 0.25}}, 0.006, 0.35, gain * 0.4,
         pan);
}

void TSynth::pad(double t, double dur, int midi, double gain, double pan)
{
    // The 1.004 partial beats against the fundamental: at note 60 about 1.05 times a second.
    tone(t, dur, hz(midi), {{1, 1.0, 0}, {1.004, 0.8, 0}, {2, 0.25, 0}, {3, 0.1, 0}}, 0.45, 0.9, gain * 0.18, pan);
}

void TSynth::bass(double t, double dur, int midi, double gain)
{
    tone(t, dur, hz(midi), {{1, 1.0, 1.6}, {2, 0.45, 0.8}, {3, 0.15, 0.4}}, 0.01, 0.08, gain * 0.55, 0.0);
}

void TSynth::flute(double t, double dur, int midi, double gain, double pan)
{
    tone(t, dur, hz(midi), {{1, 1.0, 0}, {2, 0.22, 0}, {3, 0.07, 0}}, 0.07, 0.18, gain * 0.33, pan, 0.006);
}

void TSynth::pluck(double t, int midi, double gain, double pan)
{
    // A fixed 1.6-s hold, so callers pass no duration; the note fades through its partials'
    // decays.
    tone(t, 1.6, hz(midi),
         {{1, 1.0, 1.5}, {2, 0.5, 0.8}, {3, 0.3, 0.45}, {4, 0.18, 0.3}, {5, 0.1, 0.2}, {6, 0.06, 0.15}}, 0.002, 0.25,
         gain * 0.45, pan);
}

void TSynth::bell(double t, int midi, double gain, double pan)
{
    // Hum, prime, minor third, fifth and nominal of a tuned bell, then the
    // upper partials that make it shimmer.
    tone(t, 4.0, hz(midi),
         {{0.5, 0.35, 3.0},
          {1.0, 1.0, 2.2},
          {1.2, 0.45, 1.6},
          {1.5, 0.3, 1.3},
          {2.0, 0.5, 1.0},
          {2.52, 0.22, 0.7},
          {3.01, 0.15, 0.5},
          {4.07, 0.08, 0.3}},
         0.001, 0.5, gain * 0.3, pan);
}

void TSynth::gong(double t, double f, double gain)
{
    // Inharmonic partials: the low ones ring long, the high ones bloom a
    // moment after the strike and fade sooner.
    static const double kRatios[] = {1.0, 1.48, 1.97, 2.51, 2.93, 3.56, 4.12, 4.68, 5.43, 6.21, 7.36, 8.6};
    const long start = toFrame(t);
    // Rings from t to the end of the buffer: 220500 frames for a strike at 0 in a 5-s buffer; a
    // strike past the end gives no frames.
    const long frames = toFrame(seconds() - t);
    std::vector<double> phase(std::size(kRatios), 0.0);
    for (long i = 0; i < frames; ++i) {
        const double x = static_cast<double>(i) / kRate;
        double l = 0.0;
        double r = 0.0;
        for (size_t p = 0; p < std::size(kRatios); ++p) {
            // A 0.7-Hz wobble of ±0.2%, offset by p per partial so they do not move together.
            const double pf = f * kRatios[p] * (1.0 + 0.002 * std::sin(kTwoPi * 0.7 * x + double(p)));
            phase[p] += kTwoPi * pf / kRate;
            const double height = double(p) / std::size(kRatios);
            // Height runs from 0 to 11/12. Each partial starts at 30% and rises to full with time
            // constant 0.05 + 0.25 × height: 50 ms for the lowest, about 0.28 s for the highest.
            const double bloom = 1.0 - (1.0 - 0.3) * std::exp(-x / (0.05 + 0.25 * height));
            // Ring time falls with height, from 4.5 s for the lowest to about 1.5 s for the
            // highest, and loudness falls as 1/(1 + 0.6p).
            const double amp = bloom * std::exp(-x / (4.5 - 3.3 * height)) / (1.0 + 0.6 * double(p));
            const double s = amp * std::sin(phase[p]);
            // Alternate partials a little across the stereo field.
            l += s * (p % 2 ? 0.8 : 1.0);
            r += s * (p % 2 ? 1.0 : 0.8);
        }
        const double strike = 0.4 * noise() * std::exp(-x / 0.012);
        add(start + i, gain * (l + strike) * 0.5, gain * (r + strike) * 0.5);
    }
}

void TSynth::reverb(double wet, double roomSeconds)
{
    struct TComb
    {
        std::vector<double> line;
        size_t at = 0;
        double feedback = 0.0;
        double damp = 0.0;
        // Returns the sample written one line length ago; the feedback path passes through a
        // one-pole low-pass (damp), so highs die faster than lows.
        double run(double in)
        {
            const double out = line[at];
            damp = 0.7 * out + 0.3 * damp;
            line[at] = in + feedback * damp;
            at = (at + 1) % line.size();
            return out;
        }
    };
    struct TAllpass
    {
        std::vector<double> line;
        size_t at = 0;
        // A fixed 0.6 coefficient; it passes all frequencies at equal strength and only smears
        // their timing.
        double run(double in)
        {
            const double delayed = line[at];
            const double out = delayed - 0.6 * in;
            line[at] = in + 0.6 * delayed;
            at = (at + 1) % line.size();
            return out;
        }
    };
    auto process = [&](std::vector<double>& channel, int spread) {
        static const int kCombs[] = {1309, 1637, 1811, 1927};
        static const int kAllpasses[] = {223, 557};
        std::vector<TComb> combs;
        for (int c : kCombs) {
            // The right channel's combs are 23 frames longer and its all-passes 11 frames longer
            // (23/2 in integer maths), so the two channels decorrelate.
            const size_t length = static_cast<size_t>(c + spread);
            combs.push_back({std::vector<double>(length, 0.0), 0,
                             std::pow(10.0, -3.0 * double(length) / kRate / roomSeconds), 0.0});
        }
        std::vector<TAllpass> allpasses;
        for (int a : kAllpasses) {
            allpasses.push_back({std::vector<double>(static_cast<size_t>(a + spread / 2), 0.0), 0});
        }
        // The combs read from this unchanged copy, since channel is overwritten as they go.
        const std::vector<double> dry = channel;
        // A loop runs through twice so its start hears the tail of its end.
        const int passes = m_loop ? 2 : 1;
        // In a loop the first pass only fills the delay lines from the whole buffer; the second
        // pass writes, so its first frames carry the tail of the last ones.
        for (int pass = 0; pass < passes; ++pass) {
            for (size_t i = 0; i < dry.size(); ++i) {
                double v = 0.0;
                for (TComb& c : combs) {
                    v += c.run(dry[i]);
                }
                for (TAllpass& a : allpasses) {
                    v = a.run(v);
                }
                if (pass == passes - 1) {
                    channel[i] = dry[i] + wet * 0.25 * v;
                }
            }
        }
    };
    process(m_left, 0);
    process(m_right, 23);
}

std::vector<float> TSynth::finish(double peak) const
{
    // Starts just above zero so an all-silent buffer does not divide by zero; its samples stay 0.
    double highest = 1e-9;
    for (size_t i = 0; i < m_left.size(); ++i) {
        highest = std::max({highest, std::abs(m_left[i]), std::abs(m_right[i])});
    }
    // Loudness is normalised whatever the gains summed to: a highest sample of 2.0 with the
    // default 0.89 scales every sample by 0.445.
    const double scale = peak / highest;
    std::vector<float> out(m_left.size() * 2);
    for (size_t i = 0; i < m_left.size(); ++i) {
        out[2 * i] = static_cast<float>(m_left[i] * scale);
        out[2 * i + 1] = static_cast<float>(m_right[i] * scale);
    }
    return out;
}
