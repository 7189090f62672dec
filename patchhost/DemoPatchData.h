#pragma once

#include <vector>

#include <QString>
#include <QStringList>

// What one page shows: a heading, a one-line summary, and rows under column headings.
struct PageContent {
    QString heading;
    QString summary;
    QStringList columns;
    std::vector<QStringList> rows;
    // Row shown selected, or -1.
    int selectedRow = -1;
};

// Marks a cell with nothing patched, an insert switched off, and one switched on.
extern const QString notPatched;
extern const QString switchedOff;
extern const QString switchedOn;

// The demo console's patching, the same on every run: 32 input channels on a stage box, mixes
// and matrices on the omni outputs, inserts on outboard and rack effects, direct outs to a
// recorder, and a library of stored patches.
PageContent inputPatchContent();
PageContent outputPatchContent();
PageContent inputInsertContent();
PageContent outputInsertContent();
PageContent directOutContent();
PageContent patchListContent();
