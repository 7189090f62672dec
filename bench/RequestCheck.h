#pragma once

namespace bench {

// Proves that a run of each module request case delivers every request it posts and frees every
// carrier before it returns, so the timed region holds the whole request. Returns the exit status.
int checkRequestRuns();

} // namespace bench
