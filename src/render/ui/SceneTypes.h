// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Enumerations of the scene elements. Their ordinals are stored in scene
// templates, so the order never changes; the names are streamed.
namespace SceneTypes {
Q_NAMESPACE

// Draw states in which the draw window shows an element. The two "vs" names
// are spelled as the stored templates spell them.
enum TVisibleCondition : quint8 {
    vcAlways,
    vcRunTask,
    vsShowWinner,
    vcTaskOrShowWinner,
    vcUnRunTask,
    vsUnShowWinner,
    vcUnTaskOrShowWinner
};
Q_ENUM_NS(TVisibleCondition)

enum TFormatDirection : quint8 { fdHorizontal, fdVertical };
Q_ENUM_NS(TFormatDirection)

enum THelpType : quint8 { htKeyword, htContext };
Q_ENUM_NS(THelpType)

// The three states the visibility conditions are judged in: a draw task is
// running; no task runs and the winner window shows; neither.
enum TSceneState : quint8 { ssRunTask, ssShowWinner, ssIdle };
Q_ENUM_NS(TSceneState)

} // namespace SceneTypes

using enum SceneTypes::TVisibleCondition;
using enum SceneTypes::TFormatDirection;
using enum SceneTypes::THelpType;
using enum SceneTypes::TSceneState;
using SceneTypes::TFormatDirection;
using SceneTypes::THelpType;
using SceneTypes::TSceneState;
using SceneTypes::TVisibleCondition;

// A running task wins over the winner window: the window only counts when no
// task runs.
TSceneState SceneStateOf(bool taskRunning, bool winnerWindowShowing);
// Whether an element with the condition shows in the state.
bool VisibleInState(TVisibleCondition condition, TSceneState state);
