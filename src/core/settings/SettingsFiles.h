// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TIniFileEx;
struct TSystemSettings;

// Reading and writing the settings record. "corvala.ini" (system) holds the
// security and sound settings, "config.ini" (config) everything else; only
// config.ini travels in a configuration export.

// Reads every key with its default ("corvala.ini" first), then fills the
// default looks. A missing file or key gives the default; "NotContinueState"
// keeps the record's current value when its key is missing.
void LoadSettings(TSystemSettings& settings, const TIniFileEx& system, const TIniFileEx& config);

// Writes the "corvala.ini" keys and saves that file, then the "config.ini"
// keys and saves that one. A password still in plain text from an older file
// is hashed first (in the record too). Both files are attempted; false with
// the reasons when either could not be written.
bool SaveSettings(TSystemSettings& settings, TIniFileEx& system, TIniFileEx& config, QString* error = nullptr);
