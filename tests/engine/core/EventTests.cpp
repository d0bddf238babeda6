/*
 * Checks the order, equality and timing rules of Event. Handlers append to one shared log when
 * they are called, so comparing the log shows who ran, in what order and with what value. A
 * handler is identified by its object together with its method, and both subscribing and
 * unsubscribing name the two. The tests cover duplicates, changes made while a raise is running
 * and virtual methods.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;

namespace {

// Shared by all listeners, so calls on different objects end up in one order.
std::vector<std::string> g_log;

// Its methods leave different marks in the log, which tells two handlers of the same object apart.
struct Listener {
    explicit Listener(std::string listenerName = "") : name(std::move(listenerName)) {}
    std::string name;
    void OnValue(int value) { g_log.push_back(name + ":" + std::to_string(value)); }
    void OnOther(int value) { g_log.push_back(name + " other:" + std::to_string(value)); }
    virtual void OnVirtual(int value) { g_log.push_back(name + " base:" + std::to_string(value)); }
    virtual ~Listener() = default;
};

// Takes the empty default name from the base, so a test sets the name afterwards.
struct Derived : Listener {
    void OnVirtual(int value) override { g_log.push_back(name + " derived:" + std::to_string(value)); }
};

class EventTest : public ::testing::Test {
protected:
    // The log is global and outlives a test, while the event is new for each one.
    void SetUp() override { g_log.clear(); }
    Event<int> event;
};

using Log = std::vector<std::string>;

TEST_F(EventTest, RaisesInSubscriptionOrderAndTwiceForADoubleSubscribe) {
    Listener a{"a"}, b{"b"};
    event.Subscribe<&Listener::OnValue>(&a);
    event.Subscribe<&Listener::OnValue>(&b);
    event.Subscribe<&Listener::OnValue>(&a);
    event.Raise(1);
    EXPECT_EQ(g_log, (Log{"a:1", "b:1", "a:1"}));
}

TEST_F(EventTest, UnsubscribeRemovesTheMostRecentEqualHandlerOnly) {
    Listener a{"a"}, b{"b"};
    event.Subscribe<&Listener::OnValue>(&a);
    event.Subscribe<&Listener::OnOther>(&a);
    event.Subscribe<&Listener::OnValue>(&b);
    event.Subscribe<&Listener::OnValue>(&a);
    // The list is a value, a other, b value, a value. The first call takes the fourth entry, the
    // second call the first, and the third finds none.
    event.Unsubscribe<&Listener::OnValue>(&a);
    event.Unsubscribe<&Listener::OnValue>(&a);
    event.Unsubscribe<&Listener::OnValue>(&a);  // nothing left to remove: harmless
    event.Raise(2);
    EXPECT_EQ(g_log, (Log{"a other:2", "b:2"})) << "another method of the same object is a different handler";
    event.Unsubscribe<&Listener::OnOther>(&a);
    event.Unsubscribe<&Listener::OnValue>(&b);
    EXPECT_TRUE(event.IsEmpty());
}

TEST_F(EventTest, UnsubscribingOneOfTwoEqualHandlersLeavesTheEarlierInItsPlace) {
    Listener a{"a"}, b{"b"};
    event.Subscribe<&Listener::OnValue>(&a);
    event.Subscribe<&Listener::OnValue>(&b);
    event.Subscribe<&Listener::OnValue>(&a);
    event.Unsubscribe<&Listener::OnValue>(&a);
    event.Raise(1);
    EXPECT_EQ(g_log, (Log{"a:1", "b:1"})) << "the most recent copy goes; the first one keeps its place before b";
}

TEST_F(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    // Changes the event from inside its own raise in three ways: it adds a handler, removes one
    // that has yet to run and removes itself.
    struct Mutator {
        Event<int>* event;
        Listener* late;
        Listener* removed;
        void OnValue(int) {
            g_log.push_back("mutator");
            event->Subscribe<&Listener::OnValue>(late);
            event->Unsubscribe<&Listener::OnValue>(removed);
            event->Unsubscribe<&Mutator::OnValue>(this);
        }
    };
    Listener late{"late"}, removed{"removed"};
    Mutator mutator{&event, &late, &removed};
    event.Subscribe<&Mutator::OnValue>(&mutator);
    event.Subscribe<&Listener::OnValue>(&removed);
    event.Raise(1);
    // The removed listener still runs and the late one does not, since this raise keeps to the
    // handlers it began with.
    EXPECT_EQ(g_log, (Log{"mutator", "removed:1"}));
    g_log.clear();
    event.Raise(2);
    // By now all three changes count: the mutator and the removed listener are gone and only the
    // late one is left.
    EXPECT_EQ(g_log, (Log{"late:2"}));
}

TEST_F(EventTest, VirtualHandlersDispatchVirtuallyAndStayEqualForRemoval) {
    Derived derived;
    derived.name = "d";
    Listener* asBase = &derived;
    event.Subscribe<&Listener::OnVirtual>(asBase);
    event.Raise(3);
    // Must name the same base method and pointer as the subscription; the override that ran plays
    // no part in the comparison. The raise with 4 then adds nothing to the log.
    event.Unsubscribe<&Listener::OnVirtual>(asBase);
    event.Raise(4);
    EXPECT_EQ(g_log, (Log{"d derived:3"}));
}

}  // namespace
