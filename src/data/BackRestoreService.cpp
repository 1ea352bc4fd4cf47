/*
 * Keeps the registered dialog factory in one function-local static, built on first use and
 * replaced by a later registration.
 */
#include "BackRestoreService.h"

namespace
{
BackRestoreDlgFactory &factory()
{
    static BackRestoreDlgFactory f;
    return f;
}
}

void SetBackRestoreDlgFactory(BackRestoreDlgFactory f) { factory() = std::move(f); }

std::unique_ptr<BackRestoreDlg> NewBackRestoreDlg()
{
    return factory() ? factory()() : nullptr;
}
