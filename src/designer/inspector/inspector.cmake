# SPDX-License-Identifier: GPL-3.0-or-later
# The object inspector: the property grid and its editor dialogs.
target_sources(corvala_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TfrmObjectInspector.cpp
)
