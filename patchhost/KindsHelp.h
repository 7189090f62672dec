#pragma once

#include <QString>

// The closing section of --help: the editor kinds that --open takes, read from the catalogue of
// the module at `modulePath` as patchhost reads it at start (the module is loaded and its add-on
// made and released). When the module cannot serve, the section says why and that the kinds come
// from the module. Needs the application object.
QString editorKindsHelp(const QString& modulePath);
