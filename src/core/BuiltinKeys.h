// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keys built into the program. They keep the values of the Windows program so
// that its settings files and stored texts still open; only the first eight
// characters of each take part in the cipher.
namespace BuiltinKeys {

// The key of the enciphered text constants.
inline constexpr char TextConstKey[] = "HJW73PLPL";

} // namespace BuiltinKeys
