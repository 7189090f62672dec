#pragma once

// Receives the add-on's lifetime trace messages (a printf format and its values). Builds of the
// add-on write nothing: the function is deliberately empty and exists so that every message has
// one place to go.
inline void addOnTrace(const char*, ...) {}
