# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(corvala_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TfrmMarqueeWinner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMarqueeList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMarqueeLook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMarqueePicture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMarqueeSections.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TWinnerListPreview.cpp
)
