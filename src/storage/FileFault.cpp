// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/FileFault.h"

#include <atomic>

namespace FileFault {

namespace {
// Null until setHook is called; it is atomic, so a hook set on one thread is seen by steps running
// on another.
std::atomic<Hook> g_hook{nullptr};
}

void setHook(Hook hook)
{
    g_hook.store(hook);
}

int check(Op op, const QByteArray& path)
{
    const Hook hook = g_hook.load();
    return hook ? hook(op, path) : 0;
}

} // namespace FileFault
