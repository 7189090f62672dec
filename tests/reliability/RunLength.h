#pragma once

#include <cstdlib>

// The long runs are short in CI; PATCHEDITOR_FULL_LENGTH=1 (scripts/reliability.sh --full) runs
// them at full length.
inline int runLength(int bounded, int full)
{
    const char* value = std::getenv("PATCHEDITOR_FULL_LENGTH");
    return value && *value && *value != '0' ? full : bounded;
}
