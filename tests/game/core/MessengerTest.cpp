/*
 * Checks the message bus, which maps a text key to an ordered list of handlers sharing one
 * signature. Handlers are added, removed and called through the Messenger facade whose template
 * arguments are the message's argument types; returning handlers also name a result type, and each
 * result goes to a callback. Keys may be given as text or as an enumeration value, which stands
 * for its text and must have its payload listed in an EventCatalogue specialization. All facades
 * work on one static table, so the fixture resets it around each test. Outcomes are read from the
 * recorded calls, the captured log and the thrown exceptions.
 */
#include "game/core/Messenger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "tests/support/LogCapture.h"

namespace game {

namespace {

GAME_ENUM(TEST_BUS_EVENT, OPENED, CLOSED);
GAME_ENUM(TEST_QUESTION, ASKED, RETRACTED);
// This enumeration and the next overlap on purpose: both have a LOGIN, and LOGIN here has the same
// number, 1, as USER there. Keys built from the name alone or the number alone would collide.
GAME_ENUM(TEST_LOGIN_COMMAND, CONNECT_SUCCESS = 0, LOGIN = 1);
GAME_ENUM(TEST_COMMAND_FAMILY, LOGIN = 0, USER = 1);

class TestOwner {
public:
    // A nested enumeration has its owner in the key, giving "TestOwner+OWNER_EVENT_NEED_UPDATE".
    GAME_NESTED_ENUM(TestOwner, OWNER_EVENT, NEED_UPDATE);
};

}  // namespace

// The specializations stand outside the unnamed namespace because a template can only be
// specialized in a namespace that encloses it. They must also come before the first use of the
// enumeration as a key.
template <>
struct EventCatalogue<TEST_BUS_EVENT> {
    // Evaluated at compile time, so the payload of an event is fixed in the build: OPENED carries
    // an int, any other value nothing.
    static consteval EventPayload PayloadOf(TEST_BUS_EVENT e) {
        return e == TEST_BUS_EVENT::OPENED ? Carries<int>() : Carries<>();
    }
};

template <>
struct EventCatalogue<TEST_QUESTION> {
    // The result type comes first: handlers take a bool and return an int, matching
    // Messenger<bool>::AddListener<int>.
    static consteval EventPayload PayloadOf(TEST_QUESTION) { return Answers<int, bool>(); }
};

template <>
struct EventCatalogue<TEST_LOGIN_COMMAND> {
    static consteval EventPayload PayloadOf(TEST_LOGIN_COMMAND) { return Carries<>(); }
};

template <>
struct EventCatalogue<TEST_COMMAND_FAMILY> {
    static consteval EventPayload PayloadOf(TEST_COMMAND_FAMILY) { return Carries<>(); }
};

template <>
struct EventCatalogue<TestOwner::OWNER_EVENT> {
    static consteval EventPayload PayloadOf(TestOwner::OWNER_EVENT) { return Carries<>(); }
};

namespace {

using Calls = std::vector<std::string>;
using engine::LogType;
using ListenerException = MessengerInternal::ListenerException;

// A handler target: the bus knows a handler bound to it by the object and the member.
struct Recorder {
    Calls* calls;
    std::string name;

    void OnNothing() { calls->push_back(name); }
    // Takes its argument by value although the handler signature passes a const reference; Bind
    // accepts both forms.
    void OnValue(int value) { calls->push_back(name + ":" + std::to_string(value)); }
    // Same target and argument as OnValue, so handlers bound to the two differ in the member
    // alone.
    void OnOther(const int& value) { calls->push_back(name + " other:" + std::to_string(value)); }
};

// A free function cannot capture the fixture, so it records through this pointer, which SetUp aims
// at the running test's list.
Calls* freeCalls = nullptr;

void FreeOnValue(const int& value) {
    freeCalls->push_back("free:" + std::to_string(value));
}

class MessengerTest : public ::testing::Test {
protected:
    // Clears the static table, which is shared by all tests in the process.
    void SetUp() override {
        MessengerInternal::Reset();
        freeCalls = &calls;
    }
    void TearDown() override { MessengerInternal::Reset(); }

    // A handler of Messenger<int> that records its tag and the value.
    Messenger<int>::Handler Record(std::string tag) {
        // Each call makes a new closure, and two of them are not equal even with the same tag. A
        // test that wants to remove its handler must keep the returned one and pass that.
        return
            [this, tag](const int& value) { calls.push_back(tag + ":" + std::to_string(value)); };
    }
    bool Registered(std::string_view key) const {
        return MessengerInternal::eventTable().contains(key);
    }

    Calls calls;
    LogCapture log;
};

TEST_F(MessengerTest, EveryFacadeCallsItsHandlersInRegistrationOrder) {
    Messenger<>::AddListener("none", [this] { calls.push_back("none a"); });
    Messenger<>::AddListener("none", [this] { calls.push_back("none b"); });
    Messenger<int>::AddListener("one", Record("one"));
    Messenger<int, std::string>::AddListener("two", [this](const int& n, const std::string& s) {
        calls.push_back(s + std::to_string(n));
    });
    Messenger<int, std::string, double>::AddListener(
        "three", [this](const int& n, const std::string& s, const double& d) {
            calls.push_back(s + std::to_string(n) + ":" + std::to_string(d));
        });

    Messenger<>::Broadcast("none");
    Messenger<int>::Broadcast("one", 1);
    // The literal is converted to the std::string of the signature. The handler puts the text
    // before the number, hence "two:2".
    Messenger<int, std::string>::Broadcast("two", 2, "two:");
    Messenger<int, std::string, double>::Broadcast("three", 3, "three:", 0.5);

    // std::to_string prints a double with six decimals, so 0.5 appears as 0.500000.
    EXPECT_EQ(calls, (Calls{"none a", "none b", "one:1", "two:2", "three:3:0.500000"}));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(MessengerTest, SameHandlerTwiceIsCalledTwiceAndRemovedOnce) {
    Recorder recorder{&calls, "r"};
    const auto handler = Messenger<int>::Handler::Bind(&recorder, &Recorder::OnValue);
    Messenger<int>::AddListener("key", handler);
    Messenger<int>::AddListener("key", handler);
    Messenger<int>::Broadcast("key", 1);
    Messenger<int>::RemoveListener("key", handler);
    Messenger<int>::Broadcast("key", 2);

    // Two calls for value 1, then a single one for value 2, since one removal takes out one
    // registration.
    EXPECT_EQ(calls, (Calls{"r:1", "r:1", "r:2"}));
}

TEST_F(MessengerTest, RemovalTakesOutTheLastEqualRegistration) {
    Recorder recorder{&calls, "r"};
    const auto handler = Messenger<int>::Handler::Bind(&recorder, &Recorder::OnValue);
    Messenger<int>::AddListener("key", handler);
    Messenger<int>::AddListener("key", Record("middle"));
    Messenger<int>::AddListener("key", handler);
    Messenger<int>::RemoveListener("key", handler);
    Messenger<int>::Broadcast("key", 1);

    // The list was r, middle, r. Removing the first match instead of the last would leave
    // "middle:1" ahead of "r:1".
    EXPECT_EQ(calls, (Calls{"r:1", "middle:1"}));
}

TEST_F(MessengerTest, KeyWithoutHandlersDisappears) {
    const auto handler = Record("h");
    Messenger<int>::AddListener("key", handler);
    Messenger<int>::RemoveListener("key", handler);
    // Removing the last handler drops the key itself, so the broadcast and the second removal
    // below meet an unknown key. Both only warn, which makes the count 2.
    EXPECT_FALSE(Registered("key"));

    Messenger<int>::Broadcast("key", 1);
    Messenger<int>::RemoveListener("key", handler);

    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.Count(LogType::WARNING), 2u);
    EXPECT_TRUE(log.Contains(LogType::WARNING, "Broadcasting message key but no listener found."));
    EXPECT_TRUE(log.Contains(LogType::WARNING,
                             "Attempting to remove listener for type key but Messenger doesn't "
                             "know about this event type."));
}

TEST_F(MessengerTest, ListenerIsOptionalOnlyWhenTheModeSaysSo) {
    Messenger<int>::Broadcast("unknown", 1, MessengerMode::DONT_REQUIRE_LISTENER);
    Messenger<>::Broadcast("unknown", MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_TRUE(log.messages().empty());

    Messenger<>::Broadcast("unknown", MessengerMode::REQUIRE_LISTENER);
    EXPECT_EQ(log.Count(LogType::WARNING, "Broadcasting message unknown but no listener found."),
              1u);

    log.Clear();
    // The default is static and so outlasts this statement's scope; tests that count warnings from
    // broadcasts without a mode rely on it requiring a listener when they start.
    MessengerInternal::DEFAULT_MODE = MessengerMode::DONT_REQUIRE_LISTENER;
    Messenger<>::Broadcast("unknown");
    Messenger<>::Broadcast(TEST_BUS_EVENT::CLOSED);
    EXPECT_TRUE(log.messages().empty()) << "the default mode governs broadcasts without a mode";
}

TEST_F(MessengerTest, BroadcastCallsTheHandlersItBeganWith) {
    // Declared before it is assigned because the lambda refers to the variable in order to remove
    // itself.
    Messenger<int>::Handler first;
    Messenger<int>::Handler second = Record("second");
    first = [&](const int& value) {
        calls.push_back("first:" + std::to_string(value));
        // The list is changed only on the first broadcast; on later values the handler would just
        // record.
        if (value == 1) {
            Messenger<int>::RemoveListener("key", first);
            Messenger<int>::RemoveListener("key", second);
            Messenger<int>::AddListener("key", Record("added"));
        }
    };
    Messenger<int>::AddListener("key", first);
    Messenger<int>::AddListener("key", second);

    Messenger<int>::Broadcast("key", 1);
    // The running broadcast keeps the handlers it started with: "second" is still called after its
    // removal, and "added" has to wait for the next broadcast.
    EXPECT_EQ(calls, (Calls{"first:1", "second:1"}));

    calls.clear();
    Messenger<int>::Broadcast("key", 2);
    EXPECT_EQ(calls, (Calls{"added:2"}));
}

TEST_F(MessengerTest, HandlerMayEmptyItsKeyWhileBroadcastIsRunning) {
    Messenger<>::Handler self;
    self = [&] {
        calls.push_back("self");
        // This empties the key and so drops its entry while the broadcast is still running over
        // it; the next line creates a new entry under the same key. The running broadcast must not
        // depend on the old entry staying in the table.
        Messenger<>::RemoveListener("key", self);
        Messenger<>::AddListener("key", [&] { calls.push_back("added"); });
    };
    Messenger<>::AddListener("key", self);

    Messenger<>::Broadcast("key");
    EXPECT_EQ(calls, (Calls{"self"}));
    Messenger<>::Broadcast("key");
    EXPECT_EQ(calls, (Calls{"self", "added"}));
}

TEST_F(MessengerTest, NestedBroadcastOfTheSameKeyRunsOnItsOwn) {
    Messenger<int>::AddListener("key", [&](const int& depth) {
        calls.push_back("outer:" + std::to_string(depth));
        if (depth == 0) {
            Messenger<int>::AddListener("key", Record("late"));
            Messenger<int>::Broadcast("key", 1);
        }
    });
    Messenger<int>::Broadcast("key", 0);

    // The inner broadcast starts after "late" was added and so reaches both handlers with 1. The
    // outer one began with a single handler and ends without a "late:0".
    EXPECT_EQ(calls, (Calls{"outer:0", "outer:1", "late:1"}));
}

TEST_F(MessengerTest, HandlerErrorStopsTheBroadcastAndReachesTheBroadcaster) {
    Messenger<int>::AddListener("key", Record("before"));
    Messenger<int>::AddListener("key", [](const int& value) {
        if (value == 1) {
            throw std::runtime_error("handler failed");
        }
    });
    Messenger<int>::AddListener("key", Record("after"));

    EXPECT_THROW(Messenger<int>::Broadcast("key", 1), std::runtime_error);
    // "after" is missing because the exception leaves the loop at the second handler.
    EXPECT_EQ(calls, (Calls{"before:1"}));

    calls.clear();
    // The failed broadcast must leave the bus usable. The same handlers are still registered, a
    // new one can be added, and value 2 passes the throwing handler without an error.
    Messenger<int>::AddListener("key", Record("added"));
    Messenger<int>::Broadcast("key", 2);
    EXPECT_EQ(calls, (Calls{"before:2", "after:2", "added:2"}));
}

TEST_F(MessengerTest, SecondSignatureUnderOneKeyIsRefused) {
    Messenger<bool>::AddListener("key", [&](const bool&) { calls.push_back("bool"); });

    try {
        Messenger<int>::AddListener("key", Record("int"));
        FAIL() << "expected a ListenerException";
    } catch (const ListenerException& error) {
        EXPECT_STREQ(error.what(),
                     "Attempting to add listener with inconsistent signature for event type key. "
                     "Current listeners have type Callback<bool> and listener being added has type "
                     "Callback<int>");
    }
    // The refused call changed nothing: the key keeps its bool signature and its one handler.
    Messenger<bool>::Broadcast("key", true);
    EXPECT_EQ(calls, (Calls{"bool"}));
}

// Two registrations under the same key whose signatures differ, with the type names expected in
// the error text. Plain function pointers suffice because the lambdas capture nothing.
struct SignatureCase {
    const char* name;
    // Runs first and settles the signature of the key.
    void (*add)();
    // Runs second and must throw.
    void (*other)();
    // How the error text names the signature already registered; otherType is the one being
    // refused.
    const char* currentType;
    const char* otherType;
};

// Each row differs from its partner in one respect: the number of arguments, their order, whether
// a result is returned, or the type of that result.
const SignatureCase kSignatureCases[] = {
    {"arity", [] { Messenger<>::AddListener("key", [] {}); },
     [] { Messenger<int>::AddListener("key", [](const int&) {}); }, "Callback", "Callback<int>"},
    {"argument types", [] { Messenger<int, std::string>::AddListener("key", [](auto&, auto&) {}); },
     [] { Messenger<std::string, int>::AddListener("key", [](auto&, auto&) {}); },
     "Callback<int, string>", "Callback<string, int>"},
    {"returning", [] { Messenger<int>::AddListener("key", [](const int&) {}); },
     [] { Messenger<int>::AddListener<bool>("key", [](const int&) { return true; }); },
     "Callback<int>", "CallbackReturn<int, bool>"},
    {"return type",
     [] {
         // The error text names types in short form: int64_t is expected as long here, and
         // std::string as string in the row above.
         Messenger<int64_t, double>::AddListener<float>("key", [](auto&, auto&) { return 1.f; });
     },
     [] { Messenger<int64_t, double>::AddListener<int>("key", [](auto&, auto&) { return 1; }); },
     "CallbackReturn<long, double, float>", "CallbackReturn<long, double, int>"},
};

TEST_F(MessengerTest, SignatureMismatchNamesBothSignatures) {
    for (const SignatureCase& c : kSignatureCases) {
        SCOPED_TRACE(c.name);
        // All rows use the same key, so the signature of the previous row has to go first.
        MessengerInternal::Reset();
        c.add();
        try {
            c.other();
            // Unlike FAIL, this does not leave the test, so the remaining rows are still checked.
            ADD_FAILURE() << "expected a ListenerException";
        } catch (const ListenerException& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("Attempting to add listener with inconsistent signature for "
                                  "event type key. Current listeners have type ") +
                          c.currentType + " and listener being added has type " + c.otherType);
        }
    }
}

TEST_F(MessengerTest, RemovingWithAnotherSignatureIsRefused) {
    const auto handler = Record("int");
    Messenger<int>::AddListener("key", handler);

    try {
        // The signature is checked before any handler is looked for: this one was never
        // registered, yet the call throws instead of doing nothing.
        Messenger<>::RemoveListener("key", [] {});
        FAIL() << "expected a ListenerException";
    } catch (const ListenerException& error) {
        EXPECT_STREQ(error.what(),
                     "Attempting to remove listener with inconsistent signature for event type "
                     "key. Current listeners have type Callback<int> and listener being removed "
                     "has type Callback");
    }
    Messenger<int>::Broadcast("key", 1);
    EXPECT_EQ(calls, (Calls{"int:1"}));
}

TEST_F(MessengerTest, BroadcastWithAnotherSignatureFailsBeforeAnyCall) {
    Messenger<int>::AddListener("key", Record("int"));

    EXPECT_THROW(Messenger<bool>::Broadcast("key", true), std::bad_cast);
    EXPECT_THROW(Messenger<>::Broadcast("key"), std::bad_cast);
    // The argument type matches here; the mismatch is that this form needs handlers returning
    // bool, while the registered one returns nothing.
    EXPECT_THROW(Messenger<int>::Broadcast<bool>("key", 1, [](const bool&) {}), std::bad_cast);
    // The cast of the stored handlers fails before the first call, so no handler sees a message of
    // the wrong type.
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessengerTest, AbsentHandlerLeavesAnEmptyEntry) {
    // An empty handler still creates the key, but with no handler under it. Broadcasting then
    // warns about the signature rather than a missing listener, and removing throws.
    Messenger<int>::AddListener("key", Messenger<int>::Handler());
    EXPECT_TRUE(Registered("key"));

    Messenger<int>::Broadcast("key", 1);
    EXPECT_TRUE(log.Contains(LogType::WARNING,
                             "Broadcasting message key but listeners have a different signature "
                             "than the broadcaster."));
    try {
        Messenger<int>::RemoveListener("key", Record("h"));
        FAIL() << "expected a ListenerException";
    } catch (const ListenerException& error) {
        EXPECT_STREQ(error.what(),
                     "Attempting to remove listener with for event type key but current listener "
                     "is null.");
    }

    // With no handler present there is no signature to conflict with, so the key may be taken over
    // by another type.
    Messenger<bool>::AddListener("key", [&](const bool&) { calls.push_back("bool"); });
    Messenger<bool>::Broadcast("key", true);
    EXPECT_EQ(calls, (Calls{"bool"}));
}

TEST_F(MessengerTest, AbsentHandlerBesideHandlersChangesNothing) {
    Messenger<int>::AddListener("key", Record("h"));
    // Once the key has a real handler, adding or removing null neither alters the list nor throws.
    Messenger<int>::AddListener("key", nullptr);
    Messenger<int>::RemoveListener("key", nullptr);
    Messenger<int>::Broadcast("key", 1);

    EXPECT_EQ(calls, (Calls{"h:1"}));
}

// Equality decides which registration a removal hits. Bound handlers compare by object and member,
// free functions by address, and lambdas by the closure they were copied from, not by their
// content.
TEST_F(MessengerTest, HandlersAreEqualWhenTargetAndOperationAre) {
    Recorder recorder{&calls, "r"};
    Recorder other{&calls, "o"};
    const Messenger<int>::Handler lambda = Record("lambda");
    struct Case {
        const char* name;
        Messenger<int>::Handler registered;
        Messenger<int>::Handler removed;
        bool equal;
    };
    const Case cases[] = {
        {"same object and member", Messenger<int>::Handler::Bind(&recorder, &Recorder::OnValue),
         Messenger<int>::Handler::Bind(&recorder, &Recorder::OnValue), true},
        {"another object", Messenger<int>::Handler::Bind(&recorder, &Recorder::OnValue),
         Messenger<int>::Handler::Bind(&other, &Recorder::OnValue), false},
        {"another member", Messenger<int>::Handler::Bind(&recorder, &Recorder::OnValue),
         Messenger<int>::Handler::Bind(&recorder, &Recorder::OnOther), false},
        {"same free function", &FreeOnValue, &FreeOnValue, true},
        {"copy of a lambda", lambda, lambda, true},
        {"separately made lambdas", Record("lambda"), Record("lambda"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessengerInternal::Reset();
        Messenger<int>::AddListener("key", c.registered);
        Messenger<int>::RemoveListener("key", c.removed);
        // The key holds one registration, so it disappears exactly when the removed handler equals
        // it. The comparison operator must give the same answer.
        EXPECT_EQ(Registered("key"), !c.equal);
        EXPECT_EQ(c.registered == c.removed, c.equal);
    }
}

TEST_F(MessengerTest, EnumerationValueIsItsTextKey) {
    Messenger<int>::AddListener(TEST_BUS_EVENT::OPENED, Record("enum"));
    Messenger<int>::AddListener("TEST_BUS_EVENT_OPENED", Record("text"));
    Messenger<int>::Broadcast(TEST_BUS_EVENT::OPENED, 1);
    Messenger<int>::Broadcast("TEST_BUS_EVENT_OPENED", 2);
    Messenger<>::AddListener(TestOwner::OWNER_EVENT::NEED_UPDATE,
                             [&] { calls.push_back("nested"); });
    Messenger<>::Broadcast("TestOwner+OWNER_EVENT_NEED_UPDATE");

    // Both forms lead to one entry, so each of the first two broadcasts reaches "enum" and then
    // "text", in registration order.
    EXPECT_EQ(calls, (Calls{"enum:1", "text:1", "enum:2", "text:2", "nested"}));
}

TEST_F(MessengerTest, DistinctEnumerationValuesAreDistinctKeys) {
    // 7 is not declared, so the key falls back to the number and becomes "TEST_BUS_EVENT_7".
    const auto undeclared = static_cast<TEST_BUS_EVENT>(7);
    // A value without a declared name has no catalogued payload: it is reached by its text.
    Messenger<>::AddListener(EnumExtensions::GetEventKey(undeclared),
                             [&] { calls.push_back("undeclared"); });
    Messenger<>::AddListener(TEST_LOGIN_COMMAND::LOGIN, [&] { calls.push_back("login"); });
    Messenger<>::AddListener(TEST_COMMAND_FAMILY::USER, [&] { calls.push_back("user"); });

    Messenger<>::Broadcast("TEST_BUS_EVENT_7");
    Messenger<>::Broadcast(TEST_BUS_EVENT::CLOSED);
    Messenger<>::Broadcast(TEST_LOGIN_COMMAND::LOGIN);
    Messenger<>::Broadcast(TEST_COMMAND_FAMILY::USER);
    Messenger<>::Broadcast(TEST_COMMAND_FAMILY::LOGIN);

    EXPECT_EQ(calls, (Calls{"undeclared", "login", "user"}));
    // Five broadcasts meet three handlers. The two warnings come from TEST_BUS_EVENT::CLOSED and
    // TEST_COMMAND_FAMILY::LOGIN, which must not reach the handler of the other LOGIN.
    EXPECT_EQ(log.Count(LogType::WARNING), 2u);
}

// The entry behind an enumeration key is created, dropped, created again and cleared by Reset,
// with a broadcast after each change. Anything remembered from an earlier lookup must not outlive
// the entry, so values 2 and 4 find no handler and give the two warnings.
TEST_F(MessengerTest, EnumerationKeyFollowsItsEntryThroughRemovalAndReRegistration) {
    const auto first = Record("first");
    Messenger<int>::AddListener(TEST_BUS_EVENT::OPENED, first);
    Messenger<int>::Broadcast(TEST_BUS_EVENT::OPENED, 1);
    Messenger<int>::RemoveListener(TEST_BUS_EVENT::OPENED, first);
    Messenger<int>::Broadcast(TEST_BUS_EVENT::OPENED, 2);
    Messenger<int>::AddListener(TEST_BUS_EVENT::OPENED, Record("second"));
    Messenger<int>::Broadcast(TEST_BUS_EVENT::OPENED, 3);
    MessengerInternal::Reset();
    Messenger<int>::Broadcast(TEST_BUS_EVENT::OPENED, 4);

    EXPECT_EQ(calls, (Calls{"first:1", "second:3"}));
    EXPECT_EQ(log.Count(LogType::WARNING,
                        "Broadcasting message TEST_BUS_EVENT_OPENED but no listener found."),
              2u);
}

TEST_F(MessengerTest, EnumerationKeyedRemovalMatchesTheTextKey) {
    Recorder recorder{&calls, "r"};
    Messenger<>::AddListener("TEST_BUS_EVENT_CLOSED",
                             Messenger<>::Handler::Bind(&recorder, &Recorder::OnNothing));
    // Bound afresh instead of reusing the first handler, so the match rests on the same object and
    // member as well as on the equal key.
    Messenger<>::RemoveListener(TEST_BUS_EVENT::CLOSED,
                                Messenger<>::Handler::Bind(&recorder, &Recorder::OnNothing));
    EXPECT_FALSE(Registered("TEST_BUS_EVENT_CLOSED"));
}

TEST_F(MessengerTest, EachResultReachesTheCallbackBeforeTheNextHandler) {
    Messenger<int>::AddListener<std::string>("key", [&](const int& value) {
        calls.push_back("first");
        return "a" + std::to_string(value);
    });
    Messenger<int>::AddListener<std::string>("key", [&](const int& value) {
        calls.push_back("second");
        return "b" + std::to_string(value);
    });
    const auto collect = [&](const std::string& result) { calls.push_back("result " + result); };

    Messenger<int>::Broadcast<std::string>("key", 1, collect);
    // Results are passed on one at a time, not gathered first: "result a1" comes before the second
    // handler runs.
    EXPECT_EQ(calls, (Calls{"first", "result a1", "second", "result b1"}));

    calls.clear();
    // With no handler there is no result, so the callback is not called at all.
    Messenger<int>::Broadcast<std::string>("unknown", 1, collect,
                                           MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(MessengerTest, ReturningHandlersWorkWithEnumerationKeys) {
    const auto answer = [](const bool& question) { return question ? 42 : 0; };
    Messenger<bool>::AddListener<int>(TEST_QUESTION::ASKED, answer);
    int sum = 0;
    Messenger<bool>::Broadcast<int>(TEST_QUESTION::ASKED, true, [&](int r) { sum += r; });
    Messenger<bool>::Broadcast<int>("TEST_QUESTION_ASKED", true, [&](int r) { sum += r; });
    // 42 from the enumeration key and 42 from its text key, both answered by the same
    // registration.
    EXPECT_EQ(sum, 84);

    // Wrapped once and kept, so that the removal is given a copy of the very handler that was
    // registered.
    const Messenger<bool>::ReturningHandler<int> handler = answer;
    Messenger<bool>::AddListener<int>(TEST_QUESTION::RETRACTED, handler);
    // The result type is part of the signature and has to be named for removal as well.
    Messenger<bool>::RemoveListener<int>(TEST_QUESTION::RETRACTED, handler);
    EXPECT_FALSE(Registered("TEST_QUESTION_RETRACTED"));
}

}  // namespace

}  // namespace game
