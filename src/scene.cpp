// SPDX-License-Identifier: GPL-3.0-or-later
// The scene library's sources live in the subsystem folders (render/ui,
// draw/ui); this file keeps the library well-formed while they grow.
