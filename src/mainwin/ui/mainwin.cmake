# SPDX-License-Identifier: GPL-3.0-or-later
# The main window, its bottom bar, task menu and key routing.
target_sources(corvala_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/IMainScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IWinnerWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAppMessageFilter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMainBottomBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMainKeyMap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMainMenuItem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMainScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMainSceneFactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TfrmExpandMonitor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMainWinnerWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMainWindowHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TfrmMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/THelpWindow.cpp
)

# The help file sits beside the program, in its run folder.
set(CORVALA_HELP_SOURCE ${CMAKE_CURRENT_LIST_DIR}/help/corvala.html)
set(CORVALA_HELP_TARGET ${CORVALA_RUN_DIR}/Help/corvala.html)
add_custom_command(
    OUTPUT ${CORVALA_HELP_TARGET}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CORVALA_HELP_SOURCE} ${CORVALA_HELP_TARGET}
    DEPENDS ${CORVALA_HELP_SOURCE}
    COMMENT "Copying the help file into the run folder"
    VERBATIM)
add_custom_target(corvala_help ALL DEPENDS ${CORVALA_HELP_TARGET})
# Whatever links the main window finds its help file.
add_dependencies(corvala_ui corvala_help)
