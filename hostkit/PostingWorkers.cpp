/*
 * Runs threads that call the add-on without pause until stop_ is set, tallying the results in
 * atomics.
 */
#include "hostkit/PostingWorkers.h"

#include <patcheditor/IGenericEditorPluginInterface.h>

PostingWorkers::PostingWorkers(IGenericEditorPluginInterface* addOn, QWidget* window, int workers,
                               int kinds, int offset)
{
    for (int w = 0; w < workers; ++w) {
        // With six kinds and offset 0, worker 7 starts at 7 % 6 + 1 = 2; after kind 6 comes kind
        // 1.
        threads_.emplace_back([this, addOn, window, kinds, first = (offset + w) % kinds + 1] {
            for (int kind = first; !stop_.load(); kind = kind % kinds + 1) {
                const bool gone = gone_.load();
                if (addOn->ShowEditorPage(window, kind) != S_OK)
                    ++refused_;
                ++(gone ? after_ : before_);
            }
        });
    }
}

PostingWorkers::~PostingWorkers()
{
    stop();
}

void PostingWorkers::stop()
{
    stop_ = true;
    for (std::thread& thread : threads_) {
        // Lets the destructor stop again after an earlier stop().
        if (thread.joinable())
            thread.join();
    }
}
