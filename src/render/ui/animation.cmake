# SPDX-License-Identifier: GPL-3.0-or-later
# The animated elements (marquee text with its lace, colour lights) and the
# table of element classes by stored name.
target_sources(corvala_scene PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AnimationTypes.h
    ${CMAKE_CURRENT_LIST_DIR}/TCachedBackground.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMarqueeLace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TLacePainter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAMarqueeText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TColorItem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TColorItems.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TLightStyle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LightBoard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TLampSprites.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAColorLights.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SceneElementClasses.cpp
)
