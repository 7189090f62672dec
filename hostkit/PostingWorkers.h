#pragma once

#include <atomic>
#include <thread>
#include <vector>

class IGenericEditorPluginInterface;
class QWidget;

// Plain threads that ask one window for pages through the add-on over and over, as a host's
// workers do, until stopped: kinds 1 to `kinds` in turn, worker w starting at kind
// (offset + w) % kinds + 1. Counts the calls made before and after applicationGone() (each call
// counted by what was said when it began) and those that did not answer S_OK.
class PostingWorkers {
public:
    PostingWorkers(IGenericEditorPluginInterface* addOn, QWidget* window, int workers, int kinds,
                   int offset = 0);
    // Stops them, as stop() does.
    ~PostingWorkers();
    PostingWorkers(const PostingWorkers&) = delete;
    PostingWorkers& operator=(const PostingWorkers&) = delete;

    // From now on the calls count as made after the application had gone.
    void applicationGone() { gone_ = true; }
    // Stops the workers and waits for them.
    void stop();

    int callsBefore() const { return before_.load(); }
    int callsAfter() const { return after_.load(); }
    int refused() const { return refused_.load(); }

private:
    std::atomic<bool> gone_{false};
    std::atomic<bool> stop_{false};
    std::atomic<int> before_{0};
    std::atomic<int> after_{0};
    std::atomic<int> refused_{0};
    std::vector<std::thread> threads_;
};
