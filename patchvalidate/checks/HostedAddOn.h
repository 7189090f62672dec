#pragma once

#include <set>
#include <string>
#include <vector>

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "hostkit/RecordingComponentHost.h"
#include "session/ModuleCatalogue.h"

class IEditorExtensions;
class IGenericEditorPluginInterface;
struct CheckContext;

// An add-on from the module's factory, initialised with the validator's component host, with the
// catalogue read: what most tests start from. Windows opened through it are deleted at the end,
// then the add-on is given back.
class HostedAddOn {
public:
    explicit HostedAddOn(CheckContext& context);
    ~HostedAddOn();
    HostedAddOn(const HostedAddOn&) = delete;
    HostedAddOn& operator=(const HostedAddOn&) = delete;

    IGenericEditorPluginInterface* operator->() const { return addOn; }

    // Opens a window for `kind`, checking that one came.
    QWidget* open(int kind);
    IEditorExtensions* extensions(QWidget* window) const;
    // The tab the window shows, from its host tab bar (ModuleCatalogue::currentTab). The patch
    // editor's private data must be that tab as an integer. A window whose tab is unknown (no
    // tab bar, private data not an integer) skips the check.
    int currentTab(QWidget* window) const;
    // Whether the window's private data is an integer: only then do checks probe it with numbers
    // of their own.
    bool integerPrivateData(QWidget* window) const;
    // The private data of a window on `page`, taken from a window made for it and deleted again
    // (its content made meanwhile is the host's record alone).
    QVariant privateDataOfPage(int page);
    // The page that kind's descriptor names.
    int pageOf(int kind) const { return catalogue.pageOf(kind); }
    // Checks that `window`, having shown the pages `shown`, holds one content for each of them
    // and none besides; a failure's message starts with `which`.
    void checkContents(const QWidget* window, const std::set<int>& shown,
                       const std::string& which = {}) const;

    IGenericEditorPluginInterface* addOn;
    RecordingComponentHost host;
    ModuleCatalogue catalogue;
    std::vector<QPointer<QWidget>> windows;
};

// The catalogue of a new add-on, given back at once: for tests whose sessions make their own.
ModuleCatalogue catalogueOf(CheckContext& context);
