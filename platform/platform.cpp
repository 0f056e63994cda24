/*
 * Keeps one process-wide pointer, which installPlatform() must set before platform() is first
 * called.
 */
#include "platform.h"

#include <cstdlib>
#include <cstdio>

namespace zd {

namespace {
Platform *installed = nullptr;
}

Platform &platform()
{
    // Also true after installPlatform(nullptr), which uninstalls.
    if (!installed) {
        std::fputs("zdaniomat: no platform installed\n", stderr);
        std::abort();
    }
    return *installed;
}

void installPlatform(Platform *p) { installed = p; }

}  // namespace zd
