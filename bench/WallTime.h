#pragma once

namespace bench {

// Registers every case of operations() with Google Benchmark, timed by hand around its run so
// that the untimed tidy step stays out of the figures.
void registerWallTimeBenchmarks();

} // namespace bench
