// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/ui/ISceneTemplateReader.h"

// Defaulted out of line, so deleting a reader through this interface runs the concrete reader's
// destructor.
ISceneTemplateReader::~ISceneTemplateReader() = default;
