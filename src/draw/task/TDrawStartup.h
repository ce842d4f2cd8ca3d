// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TfrmPublic;

// How the program, corvala-cli and the tools open a program folder: the data
// module's start-up with the draw task's recovery of an interrupted round.
namespace TDrawStartup {

// TfrmPublic::Startup with TDrawTask::RecoverInterruptedRound, on the system
// clock and random source. Same result and errors as Startup.
bool Start(TfrmPublic& data);

} // namespace TDrawStartup
