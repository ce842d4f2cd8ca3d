// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// Sound files made on the fly for the audio tests: no recordings in the tree.
namespace TestSignals {

constexpr int kRate = 44100;

struct TTone
{
    double hz;
    double amplitude;
};

// Interleaved stereo: the sum of the tones for ms milliseconds.
std::vector<float> tones(const std::vector<TTone>& parts, int ms);
std::vector<float> silence(int ms);
// A ProTracker module that plays a steady tone for about two seconds.
QByteArray tinyModule();
// Writes samples (or, for ".mod", the module) to folder/name.
QString writeFile(const QString& folder, const QString& name, const std::vector<float>& samples);

// Runs the event loop until done() or timeoutMs has passed.
bool waitFor(const std::function<bool()>& done, int timeoutMs);
void runFor(int ms);

} // namespace TestSignals
