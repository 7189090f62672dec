#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <patcheditor/CAppServer.h>
#include <patcheditor/TMarshallEvent.h>

// Posting a page request to one of the module's windows, from any thread, for modules. The module
// writes the function that shows the page (a TMarshallEvent::Function) and posts with
// page_request::post; the helper makes the carrier, ties it to its event and drops what nothing
// could deliver. Header-only: it builds into the module and links nothing of its own.
//
// The function the module gives runs on the GUI thread when the host's dispatcher handles the
// event. It reads the request back with page_request::carrierOf (or the window alone with
// page_request::windowOf), which is null once the window has gone, and must let nothing escape
// into the host. It frees nothing: the carrier goes with its event, after delivery or when the
// event is discarded undelivered (at the application's exit, or with the dispatcher), and no
// function runs then.
//
// A dispatcher may deliver a copy of the event: one that Qt's QEvent::clone() made, which owns a
// carrier of its own, or one the host built from the event's target, function and number. The
// carrier of a copy of the second kind lives only as long as the original event; delivered after
// that, the copy finds no carrier (carrierOf and windowOf answer null) and does nothing.
//
// A module whose windows may be asked for pages while the application object goes, or after it,
// posts through a page_request::ExitGate instead: a request posted once the application discards
// its queue would wait, undelivered, for as long as its dispatcher lives.

namespace page_request {

template <class Window> class Carrier;

namespace detail {
// The carriers of `Window` that exist, oldest first, so that a delivered target can be told from
// the address of one that has gone without reading it. Events are mostly delivered in the order
// posted and each carrier goes with its event, so the one looked for is mostly the first.
template <class Window> class LiveCarriers {
public:
    static void add(Carrier<Window>* carrier) noexcept
    {
        const std::lock_guard<std::mutex> lock(mutex);
        carrier->older = newest;
        carrier->newer = nullptr;
        (newest ? newest->newer : oldest) = carrier;
        newest = carrier;
    }
    static void remove(Carrier<Window>* carrier) noexcept
    {
        const std::lock_guard<std::mutex> lock(mutex);
        (carrier->older ? carrier->older->newer : oldest) = carrier->newer;
        (carrier->newer ? carrier->newer->older : newest) = carrier->older;
    }
    static bool holds(const QObject* target) noexcept
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (const Carrier<Window>* carrier = oldest; carrier; carrier = carrier->newer) {
            if (carrier == target)
                return true;
        }
        return false;
    }

private:
    static inline std::mutex mutex;
    static inline Carrier<Window>* oldest = nullptr;
    static inline Carrier<Window>* newest = nullptr;
};
} // namespace detail

// What a posted request carries to the dispatcher: a guarded pointer to the window, taken while the
// window lives, and the number of the choice that the request carries out (see post). The carrier
// has no parent and no class name of its own (it is recognised by its C++ type among the carriers
// that exist), and lives on the window's thread.
template <class Window> class Carrier final : public QObject {
    static_assert(std::is_base_of_v<QObject, Window>, "a page request goes to a QObject");

public:
    // [any thread, while `target` lives] A guard that could not be made leaves `window` null.
    explicit Carrier(Window* target, std::uint64_t choice = 0) noexcept : choice(choice)
    {
        try {
            window = target;
        } catch (...) {
            window.clear();
        }
        detail::LiveCarriers<Window>::add(this);
    }
    ~Carrier() override { detail::LiveCarriers<Window>::remove(this); }
    Carrier(const Carrier&) = delete;
    Carrier& operator=(const Carrier&) = delete;

    // Null once the window has gone.
    QPointer<Window> window;
    // The number the poster gave, for a window that tells its latest choice from earlier ones.
    const std::uint64_t choice;

private:
    friend class detail::LiveCarriers<Window>;
    Carrier* older = nullptr;
    Carrier* newer = nullptr;
};

namespace detail {
// Made before the TMarshallEvent base, so the base is given the address of a carrier that exists.
template <class Window> struct CarrierMember {
    CarrierMember(Window* window, std::uint64_t choice) noexcept : carrier(window, choice) {}
    Carrier<Window> carrier;
};
} // namespace detail

// A page request that owns its carrier: the toolkit deletes a posted event once, after delivery
// or when it discards the event, so the carrier can be reached exactly as long as its event can.
// The dispatcher sees a TMarshallEvent whose target is the carrier and whose number is the page.
template <class Window>
class Event final : private detail::CarrierMember<Window>, public TMarshallEvent {
public:
    // [any thread, while `window` lives] Moves the carrier to the window's thread, where the
    // event is deleted: it keeps nothing of a calling thread that may end first. Throws only
    // what the toolkit's moveToThread throws.
    Event(Window* window, TMarshallEvent::Function deliver, int page, std::uint64_t choice = 0)
        : detail::CarrierMember<Window>(window, choice),
          TMarshallEvent(&this->carrier, deliver, page)
    {
        if (this->carrier.thread() != window->thread())
            this->carrier.moveToThread(window->thread());
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A copy with a carrier of its own, for the same window (if it still lives), page and choice;
    // null when memory runs out or the window has gone, since a copy made then could carry nothing.
    Event* clone() const override
    {
        Window* window = this->carrier.window.data();
        if (!window)
            return nullptr;
        try {
            return new (std::nothrow) Event(window, function(), number(), this->carrier.choice);
        } catch (...) {
            return nullptr;
        }
    }
};

// [any thread, while `window` lives] Posts a request for `page` of `window` to the host's
// dispatcher, CAppServer::s_marshallDispatcher (read at each call), and returns at once: the
// dispatcher calls `deliver(carrier, page)` on the GUI thread once the event loop runs. `choice`
// travels in the carrier. Touches none of the window's widgets. Returns true when the request was
// queued; false, with nothing made, for a null window or when there is no dispatcher; false, with
// what was made freed, when memory runs out or the toolkit throws. Throws nothing.
template <class Window>
bool post(Window* window, TMarshallEvent::Function deliver, int page,
          std::uint64_t choice = 0) noexcept
{
    try {
        QObject* dispatcher = CAppServer::s_marshallDispatcher;
        if (!window || !dispatcher)
            return false;
        auto* event = new (std::nothrow) Event<Window>(window, deliver, page, choice);
        if (!event)
            return false;
        // The toolkit owns the event from here on, and deletes it if it cannot queue it.
        QCoreApplication::postEvent(dispatcher, event);
        return true;
    } catch (...) {
        return false;
    }
}

// The gate in front of post for the windows of class `Window`, one per module (modules are built
// with hidden visibility, so no other module shares its state). Closed at first. It opens on the
// GUI thread under an application object: as each window is made, and at a request made on a
// window's own thread, so that a window that outlived one application is asked for pages under
// the next one. The application's destructor closes it (a post-routine) before it discards the
// events still queued, waiting for the posts already past the gate. So nothing is queued that no
// loop would deliver, and a thread that asks during the exit or after it finds the gate closed. A
// window made while the application goes opens it again, and its post-routine runs in the same
// destruction, still before the queue is discarded.
template <class Window> class ExitGate {
public:
    ExitGate() = delete;

    // [GUI thread] Opens the gate, unless there is no application object or its post-routine
    // cannot be registered: then the gate stays closed and requests are dropped, none is lost.
    static void open() noexcept
    {
        if (accepting.load() || !QCoreApplication::instance())
            return;
        try {
            qAddPostRoutine(&close);
        } catch (...) {
            return;
        }
        accepting = true;
    }

    // Whether requests pass.
    static bool isOpen() noexcept { return accepting.load(); }

    // [any thread, while `window` lives] post, while the gate is open; false when it is closed.
    // On the window's own thread a closed gate is opened first where an application object lives.
    static bool post(Window* window, TMarshallEvent::Function deliver, int page,
                     std::uint64_t choice = 0) noexcept
    {
        if (!accepting.load() && window && window->thread() == QThread::currentThread())
            open();
        // Counted before the gate is read: a gate that closes after the read waits for this post.
        const PostUnderWay underWay;
        return accepting.load() && page_request::post(window, deliver, page, choice);
    }

private:
    // Counts a post under way for as long as it lives.
    struct PostUnderWay {
        PostUnderWay() noexcept { ++postsUnderWay; }
        ~PostUnderWay() { --postsUnderWay; }
        PostUnderWay(const PostUnderWay&) = delete;
        PostUnderWay& operator=(const PostUnderWay&) = delete;
    };

    static void close() noexcept
    {
        accepting = false;
        while (postsUnderWay.load() != 0)
            std::this_thread::yield();
    }

    static inline std::atomic<bool> accepting{false};
    // Posts between the gate and the toolkit's queue.
    static inline std::atomic<int> postsUnderWay{0};
};

// [GUI thread, inside the function given to post] The carrier of a request posted for a `Window`;
// null for a null target, any object that is not such a carrier, and the address of a carrier
// that has gone (a host's copy of an event delivered after the original): the address alone is
// looked up, nothing at it is read unless it is a carrier that exists.
template <class Window> const Carrier<Window>* carrierOf(QObject* target) noexcept
{
    if (!target || !detail::LiveCarriers<Window>::holds(target))
        return nullptr;
    return static_cast<const Carrier<Window>*>(target);
}

// [GUI thread, inside the function given to post] The window a request was posted for; null
// when it has gone, when the guard could not be made, and whenever carrierOf is null.
template <class Window> Window* windowOf(QObject* target) noexcept
{
    const Carrier<Window>* carrier = carrierOf<Window>(target);
    return carrier ? carrier->window.data() : nullptr;
}

} // namespace page_request
