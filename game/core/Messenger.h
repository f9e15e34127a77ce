#pragma once
// The application-wide event bus: handlers registered under a key (a text or an event
// enumeration value) and broadcasts with up to three arguments. Messenger<> carries none,
// Messenger<T>, Messenger<T, U> and Messenger<T, U, V> carry one to three. An enumeration key
// must carry the argument types its EventCatalogue declares, checked when the call is compiled;
// a text key is checked when the call runs.

#include <concepts>
#include <string_view>
#include <type_traits>
#include <utility>

#include "game/core/Delegate.h"
#include "game/core/EventKey.h"
#include "game/core/MessengerInternal.h"
#include "game/core/MessengerMode.h"

namespace engine {
class GameObject;
}

namespace game {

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
    // An enumeration key whose catalogued payload is Args; any other does not build.
    using Key = EventKey<void(const Args&...)>;
    template <class TReturn>
    using ReturningKey = EventKey<TReturn(const Args&...)>;

    // With an owner the registration ends when the owner is destroyed.
    static void AddListener(std::string_view key, const Handler& handler,
                            engine::GameObject* owner = nullptr) {
        MessengerInternal::AddListener(key, handler, owner);
    }
    static void AddListener(Key key, const Handler& handler, engine::GameObject* owner = nullptr) {
        MessengerInternal::AddListener(key.Text(), handler, owner);
    }
    template <class TReturn>
    static void AddListener(std::string_view key,
                            const std::type_identity_t<ReturningHandler<TReturn>>& handler,
                            engine::GameObject* owner = nullptr) {
        MessengerInternal::AddListener(key, handler, owner);
    }
    template <class TReturn>
    static void AddListener(ReturningKey<TReturn> key,
                            const std::type_identity_t<ReturningHandler<TReturn>>& handler,
                            engine::GameObject* owner = nullptr) {
        MessengerInternal::AddListener(key.Text(), handler, owner);
    }

    // Takes out the last registration equal to the handler.
    static void RemoveListener(std::string_view key, const Handler& handler) {
        MessengerInternal::RemoveListener(key, handler);
    }
    static void RemoveListener(Key key, const Handler& handler) {
        MessengerInternal::RemoveListener(key.Text(), handler);
    }
    template <class TReturn>
    static void RemoveListener(std::string_view key,
                               const std::type_identity_t<ReturningHandler<TReturn>>& handler) {
        MessengerInternal::RemoveListener(key, handler);
    }
    template <class TReturn>
    static void RemoveListener(ReturningKey<TReturn> key,
                               const std::type_identity_t<ReturningHandler<TReturn>>& handler) {
        MessengerInternal::RemoveListener(key.Text(), handler);
    }

    // Calls the handlers registered when the broadcast begins, in registration order.
    static void Broadcast(std::string_view key, const Args&... args) {
        Broadcast(key, args..., MessengerInternal::DEFAULT_MODE);
    }
    static void Broadcast(std::string_view key, const Args&... args, MessengerMode mode) {
        for (const Handler& handler :
             MessengerInternal::GetInvocationList<void(const Args&...)>(key, mode)) {
            handler(args...);
        }
    }
    static void Broadcast(Key key, const Args&... args) {
        for (const Handler& handler :
             MessengerInternal::GetInvocationList<void(const Args&...)>(key.key())) {
            handler(args...);
        }
    }

    // Hands each handler's result to `result` before the next handler is called.
    template <class TReturn, class F>
    requires std::invocable<F&, const TReturn&>
    static void Broadcast(std::string_view key, const Args&... args, F&& result) {
        Broadcast<TReturn>(key, args..., result, MessengerInternal::DEFAULT_MODE);
    }
    template <class TReturn, class F>
    requires std::invocable<F&, const TReturn&>
    static void Broadcast(std::string_view key, const Args&... args, F&& result,
                          MessengerMode mode) {
        for (const ReturningHandler<TReturn>& handler :
             MessengerInternal::GetInvocationList<TReturn(const Args&...)>(key, mode)) {
            result(handler(args...));
        }
    }
    template <class TReturn, class F>
    requires std::invocable<F&, const TReturn&>
    static void Broadcast(ReturningKey<TReturn> key, const Args&... args, F&& result) {
        for (const ReturningHandler<TReturn>& handler :
             MessengerInternal::GetInvocationList<TReturn(const Args&...)>(key.key())) {
            result(handler(args...));
        }
    }
};

}  // namespace game
