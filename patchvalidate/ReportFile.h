#pragma once

#include <string>

// Writes `text` as the whole of the file at `path`, so that a reader finds the old file or the new
// one, never a part: to a temporary file beside it (readable by all, whatever the file creation
// mask), flushed and closed with every error checked, then renamed over it. A path that names a
// device or a pipe (/dev/stdout) is written directly. Returns the reason when it fails.
std::string writeWholeFile(const std::string& path, const std::string& text);

// Reads the whole of a regular file, a pipe or a device; the reason when it cannot (a folder, a
// missing file).
std::string readWholeFile(const std::string& path, std::string& contents);
