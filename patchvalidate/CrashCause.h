#pragma once

// Says on the report channel, when a fatal signal comes, whose code the process was in: the
// module's (the objects loaded with it) or the validator's host, found from the faulting
// instruction and then the stack outwards, to the first frame in either. The signal then goes on
// to the handler there was before, or ends the process as it would have.

// Installs the handlers; before the module is loaded, so that they are part of the process as the
// module found it.
void handleFatalSignals();

// The objects loaded after the first `objectsBefore` (in dl_iterate_phdr's order), those loaded
// later, and the one holding `moduleFunction` count as the module's.
void placeCrashesIn(const void* moduleFunction, int objectsBefore);
