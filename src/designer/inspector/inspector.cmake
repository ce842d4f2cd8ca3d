# SPDX-License-Identifier: GPL-3.0-or-later
# The object inspector: the property grid and its editor dialogs.
target_sources(corvala_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/InspectorTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TDFPropertyInspector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TPropertyDelegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TPropertyModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TfrmDFColorItemsEditorDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TfrmDFFontEffectEditDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TfrmObjectInspector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TfrmStringsEditorDlg.cpp
)
