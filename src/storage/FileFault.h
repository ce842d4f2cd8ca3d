// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// A test seam on the program's own file writes: every step of an atomic
// write asks the installed hook first, and a non-zero answer makes that step
// fail with that errno (ENOSPC, EIO, ...) as the system call would. The hook
// may also end the process there, to stop a round at an exact step. No hook
// is installed outside tests.
namespace FileFault {

enum class Op {
    Create, // the temporary file
    Write, // one write() call
    Sync, // fsync of the file
    Close, // close of the file
    Rename, // temporary file over the target
    SyncFolder, // fsync of the folder after the rename
    Remove, // removal of a file the program owns
    SpaceCheck, // the free-space query after a failed write: non-zero means "full"
};

using Hook = int (*)(Op op, const QByteArray& path);

void setHook(Hook hook);
// 0, or the errno the step must fail with.
int check(Op op, const QByteArray& path);

} // namespace FileFault
