# SPDX-License-Identifier: GPL-3.0-or-later
# The design window, its selection hook with the grab handles, and the
# command-line entry that opens a template for design.
target_sources(corvala_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TGrabHandle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TDesignerHook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TDesignerUndo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TDesignerClipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TfrmMainDesigner.cpp
)
