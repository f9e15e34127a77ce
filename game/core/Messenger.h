/*
 * Gives typed access to the bus: each method fixes the handler signature from Args and passes the
 * work to MessengerInternal. Enumeration keys are first turned into their event text, so a value
 * and its text name the same event. A broadcast fetches the invocation list for its key and
 * signature, then calls the handlers itself, one after another on the caller's stack.
 */
#pragma once
// The application-wide event bus: handlers registered under a key (a text or an event
// enumeration value) and broadcasts with up to three arguments. Messenger<> carries none,
// Messenger<T>, Messenger<T, U> and Messenger<T, U, V> carry one to three.

#include <concepts>
#include <string_view>
#include <type_traits>
#include <utility>

#include "game/core/Delegate.h"
#include "game/core/EnumExtensions.h"
#include "game/core/MessengerInternal.h"
#include "game/core/MessengerMode.h"

namespace engine {
class GameObject;
}

template <class... Args>
class Messenger {
    static_assert(sizeof...(Args) <= 3, "a bus event carries at most three arguments");
    // With int& as an argument type, const Args& would collapse to int&, a different signature
    // from the one Messenger<int> uses.
    static_assert((std::is_same_v<Args, std::remove_cvref_t<Args>> && ...),
                  "name the argument types plainly; handlers receive them as const references");

public:
    using Handler = Delegate<void(const Args&...)>;
    template <class TReturn>
    using ReturningHandler = Delegate<TReturn(const Args&...)>;

    // With an owner the registration ends when the owner is destroyed.
    static void AddListener(std::string_view key, const Handler& handler,
                            engine::GameObject* owner = nullptr) {
        MessengerInternal::AddListener(key, handler, owner);
    }
    template <ReflectedEnum E>
    static void AddListener(E key, const Handler& handler, engine::GameObject* owner = nullptr) {
        // A value Start of an enumeration Mode gives the key "Mode_Start", so a listener added
        // here also hears broadcasts to that text.
        MessengerInternal::AddListener(EnumExtensions::GetEventKey(key), handler, owner);
    }
    // type_identity_t keeps the handler out of deduction, so the caller names TReturn, as in
    // AddListener<int>(key, handler). That also lets a lambda convert to the Delegate.
    template <class TReturn>
    static void AddListener(std::string_view key,
                            const std::type_identity_t<ReturningHandler<TReturn>>& handler,
                            engine::GameObject* owner = nullptr) {
        MessengerInternal::AddListener(key, handler, owner);
    }
    // TReturn stands first so that the caller names it alone; E is deduced from the key.
    template <class TReturn, ReflectedEnum E>
    static void AddListener(E key, const std::type_identity_t<ReturningHandler<TReturn>>& handler,
                            engine::GameObject* owner = nullptr) {
        MessengerInternal::AddListener(EnumExtensions::GetEventKey(key), handler, owner);
    }

    // Takes out the last registration equal to the handler.
    static void RemoveListener(std::string_view key, const Handler& handler) {
        // A lambda converted again gets a new identity and matches no registration, so keep the
        // Delegate that was added and pass a copy of it. Handlers made from a function pointer or
        // by Bind compare by what they call and can be rebuilt.
        MessengerInternal::RemoveListener(key, handler);
    }
    template <ReflectedEnum E>
    static void RemoveListener(E key, const Handler& handler) {
        MessengerInternal::RemoveListener(EnumExtensions::GetEventKey(key), handler);
    }
    template <class TReturn>
    static void RemoveListener(std::string_view key,
                               const std::type_identity_t<ReturningHandler<TReturn>>& handler) {
        MessengerInternal::RemoveListener(key, handler);
    }
    template <class TReturn, ReflectedEnum E>
    static void RemoveListener(E key,
                               const std::type_identity_t<ReturningHandler<TReturn>>& handler) {
        MessengerInternal::RemoveListener(EnumExtensions::GetEventKey(key), handler);
    }

    // Calls the handlers registered when the broadcast begins, in registration order.
    static void Broadcast(std::string_view key, const Args&... args) {
        // The extra argument selects the overload below. DEFAULT_MODE is read on each call, so a
        // change applies from the next broadcast.
        Broadcast(key, args..., MessengerInternal::DEFAULT_MODE);
    }
    static void Broadcast(std::string_view key, const Args&... args, MessengerMode mode) {
        for (const Handler& handler :
             MessengerInternal::GetInvocationList<void(const Args&...)>(key, mode)) {
            // An exception from a handler leaves the loop, and the handlers after it are not
            // called.
            handler(args...);
        }
    }
    template <ReflectedEnum E>
    static void Broadcast(E key, const Args&... args) {
        // No mode can be given with an enumeration key; GetInvocationList applies its own default.
        for (const Handler& handler :
             MessengerInternal::GetInvocationList<void(const Args&...)>(key)) {
            handler(args...);
        }
    }

    // Hands each handler's result to `result` before the next handler is called.
    template <class TReturn, class F>
    requires std::invocable<F&, const TReturn&>
    static void Broadcast(std::string_view key, const Args&... args, F&& result) {
        // TReturn is spelled out because the arguments do not reveal it. The callback is passed on
        // as an lvalue, so it is not moved from.
        Broadcast<TReturn>(key, args..., result, MessengerInternal::DEFAULT_MODE);
    }
    template <class TReturn, class F>
    requires std::invocable<F&, const TReturn&>
    static void Broadcast(std::string_view key, const Args&... args, F&& result,
                          MessengerMode mode) {
        for (const ReturningHandler<TReturn>& handler :
             MessengerInternal::GetInvocationList<TReturn(const Args&...)>(key, mode)) {
            // With three handlers the callback runs three times, in registration order; with none
            // it does not run.
            result(handler(args...));
        }
    }
    template <class TReturn, ReflectedEnum E, class F>
    requires std::invocable<F&, const TReturn&>
    static void Broadcast(E key, const Args&... args, F&& result) {
        for (const ReturningHandler<TReturn>& handler :
             MessengerInternal::GetInvocationList<TReturn(const Args&...)>(key)) {
            result(handler(args...));
        }
    }
};
