# Sourced by the build scripts: how many jobs a build runs at once. JOBS, else CMake's own
# CMAKE_BUILD_PARALLEL_LEVEL, else the number of processors.
jobs=${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
