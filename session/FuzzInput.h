#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "session/SessionStep.h"

// The fuzz target's bytes as a session and back. Any bytes decode to a session (at most `maxSteps`
// steps); encoding a session and decoding the bytes gives the same session again.
Session decodeFuzzInput(const std::uint8_t* data, std::size_t size, std::size_t maxSteps);
std::vector<std::uint8_t> encodeFuzzInput(const Session& session);
