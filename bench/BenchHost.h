#pragma once

#include <patcheditor/CAppServer.h>
#include <patcheditor/IComponentHost.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

class QWidget;

namespace bench {

// Makes a plain widget for every page, or what setContent names, and places it as a host would.
// Keeps no record of what it made, so long runs cost it nothing.
class BenchComponentHost final : public ComponentHostBase {
public:
    using ContentMaker = QWidget* (*)();

    HRESULT EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                           bool visible) override;
    HRESULT CreateComponent(const Guid* classId, int flags, QWidget** widget, void* reserved1,
                            void* reserved2) override;

    int embedded() const { return embedded_; }
    // Null: a plain widget again.
    void setContent(ContentMaker make) { makeContent_ = make; }

private:
    int embedded_ = 0;
    ContentMaker makeContent_ = nullptr;
};

// The host side of every benchmark: the dispatcher, the component host and the add-on of the module
// loaded with dlopen, initialised as a host initialises it. main() makes the one instance once
// the QApplication exists.
class BenchHost {
public:
    BenchHost();
    ~BenchHost();
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    static BenchHost& instance();

    IGenericEditorPluginInterface* addOn() const { return addOn_; }
    BenchComponentHost& componentHost() { return componentHost_; }

private:
    CAppServer dispatcher_;
    BenchComponentHost componentHost_;
    IGenericEditorPluginInterface* addOn_ = nullptr;
};

// One turn of the loop (settleEvents(1)): delivers queued requests and frees what they scheduled
// for deletion.
void settle();

// The current tab of a module window, read as a host reads it (its private data).
int currentTab(QWidget* window);

// Stops the program with a message; for set-up failures, which leave nothing worth measuring.
[[noreturn]] void fail(const char* what);

} // namespace bench
