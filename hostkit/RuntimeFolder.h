#pragma once

#include <memory>

class QTemporaryDir;

// Qt wants a runtime folder ($XDG_RUNTIME_DIR), and warns on every start where none is set, as on
// a headless machine or in a container. When it is unset this makes a private one (mode 0700)
// and sets the variable; the folder is removed when the returned object goes. Null when the
// variable was set already or no folder could be made. Call before the application object.
std::unique_ptr<QTemporaryDir> providePrivateRuntimeFolder();
