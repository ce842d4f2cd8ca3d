# SPDX-License-Identifier: GPL-3.0-or-later
# Picture elements, the picture button, the track bar and the spectrum.
target_sources(corvala_scene PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ScenePaint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TScaledPicture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAPictureControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TACustomImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TBImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TATrackBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAFFTGraphic.cpp
)
