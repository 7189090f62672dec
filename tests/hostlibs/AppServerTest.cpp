// The host's dispatcher: which CAppServer is CAppServer::s_marshallDispatcher, and how it carries
// out a posted TMarshallEvent.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include <QCoreApplication>
#include <QPointer>

#include "hostkit/EventLoop.h"
#include <patcheditor/CAppServer.h>
#include <patcheditor/TMarshallEvent.h>

namespace {

struct Call {
    QObject* target;
    int n;
    bool operator==(const Call& other) const { return target == other.target && n == other.n; }
};

void PrintTo(const Call& call, std::ostream* out)
{
    *out << "fn(" << call.target << ", " << call.n << ")";
}

// Outlives the single test, since recordCall is a plain function and has no fixture to write to.
// The fixture's constructor empties it before each test.
std::vector<Call> calls;

void recordCall(QObject* target, int n)
{
    calls.push_back({target, n});
}

class Dispatcher : public ::testing::Test {
protected:
    Dispatcher() { calls.clear(); }
};

TEST_F(Dispatcher, TheFirstServerIsTheDispatcherUntilItIsDestroyed)
{
    // Holds only if no other CAppServer is alive in the process when the test starts.
    ASSERT_EQ(CAppServer::s_marshallDispatcher, nullptr);
    {
        CAppServer first;
        EXPECT_EQ(CAppServer::s_marshallDispatcher, &first);
        {
            // A later server neither takes over the role nor clears the pointer when it is
            // destroyed.
            CAppServer second;
            EXPECT_EQ(CAppServer::s_marshallDispatcher, &first);
        }
        EXPECT_EQ(CAppServer::s_marshallDispatcher, &first);
    }
    EXPECT_EQ(CAppServer::s_marshallDispatcher, nullptr);

    CAppServer next;
    EXPECT_EQ(CAppServer::s_marshallDispatcher, &next);
}

TEST_F(Dispatcher, PostedRequestRunsItsFunctionOnceAfterThePostingCallReturned)
{
    CAppServer server;
    auto* target = new QObject;
    QPointer<QObject> watch(target);

    // postEvent takes ownership, so the event must be on the heap and is not deleted here.
    QCoreApplication::postEvent(CAppServer::s_marshallDispatcher,
                                new TMarshallEvent(target, recordCall, 42));
    EXPECT_TRUE(calls.empty());

    settleEvents();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Call{target, 42}));

    // A second round of the event loop shows that the request was not left in the queue or run
    // again.
    settleEvents();
    EXPECT_EQ(calls.size(), 1u);
    // The function disposes of the target, not the dispatcher.
    EXPECT_FALSE(watch.isNull());
    delete target;
}

TEST_F(Dispatcher, RequestsRunInTheOrderTheyWerePosted)
{
    CAppServer server;
    QObject first;
    QObject second;
    QCoreApplication::postEvent(&server, new TMarshallEvent(&first, recordCall, -7));
    QCoreApplication::postEvent(&server, new TMarshallEvent(&second, recordCall, 0));
    // A null target is no reason to drop the request: the function still runs and receives the
    // null.
    QCoreApplication::postEvent(&server, new TMarshallEvent(nullptr, recordCall, 3));

    settleEvents();

    EXPECT_EQ(calls, (std::vector<Call>{{&first, -7}, {&second, 0}, {nullptr, 3}}));
}

// A server that records the events QObject::event hands on to customEvent.
class WatchedServer : public CAppServer {
public:
    std::vector<QEvent::Type> customEvents;

protected:
    // Does not call the base, so it only records. QObject::event comes here for types from
    // QEvent::User upwards.
    void customEvent(QEvent* event) override { customEvents.push_back(event->type()); }
};

TEST_F(Dispatcher, OtherEventsReachQObjectsOwnHandling)
{
    // Registering gives a type that no earlier registration has handed out.
    const auto otherType = static_cast<QEvent::Type>(QEvent::registerEventType());
    auto* server = new WatchedServer;
    QPointer<WatchedServer> watch(server);

    QCoreApplication::postEvent(server, new QEvent(otherType));
    QCoreApplication::postEvent(server, new TMarshallEvent(nullptr, recordCall, 1));
    settleEvents();

    // Only the foreign type arrives in customEvent. The marshall event, posted to the same server,
    // is used up by running recordCall, hence the one call below.
    EXPECT_EQ(server->customEvents, std::vector<QEvent::Type>{otherType});
    EXPECT_EQ(calls.size(), 1u);

    // Deferred deletion is itself an event sent to the server, so the object disappears only if
    // that event also reaches QObject's handling. This is why the server is on the heap and
    // watched by a QPointer.
    server->deleteLater();
    settleEvents();
    EXPECT_TRUE(watch.isNull());
}

} // namespace
