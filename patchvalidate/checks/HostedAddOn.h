#pragma once

#include <vector>

#include <QPointer>
#include <QWidget>

#include "ValidatorComponentHost.h"

class IEditorExtensions;
class IGenericEditorPluginInterface;
struct TestContext;

// An add-on from the module's factory, initialised with the validator's component host, with the
// catalogue read: what most tests start from. Windows opened through it are deleted at the end,
// then the add-on is given back.
class HostedAddOn {
public:
    explicit HostedAddOn(TestContext& context);
    ~HostedAddOn();
    HostedAddOn(const HostedAddOn&) = delete;
    HostedAddOn& operator=(const HostedAddOn&) = delete;

    IGenericEditorPluginInterface* operator->() const { return addOn; }

    // Opens a window for `kind`, checking that one came.
    QWidget* open(int kind);
    IEditorExtensions* extensions(QWidget* window) const;
    // The window's private data, checked to be an integer.
    int privateData(QWidget* window) const;
    // The page that kind's descriptor names.
    int pageOf(int kind) const { return pageOfKind[std::size_t(kind - 1)]; }
    // Live contents of `page` inside `window`.
    int contents(const QWidget* window, int page) const;

    IGenericEditorPluginInterface* addOn;
    ValidatorComponentHost host;
    int editorCount = 0;
    std::vector<int> pageOfKind;
    std::vector<QPointer<QWidget>> windows;
};
