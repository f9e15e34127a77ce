#pragma once
// What each bus event carries. An enumeration used as a bus key specialises EventCatalogue with
// one payload per value, so that a sender or a listener of other argument types does not build:
//
//   template <>
//   struct EventCatalogue<BOOK_EVENT> {
//       static consteval EventPayload PayloadOf(BOOK_EVENT e) {
//           switch (e) {
//               case BOOK_EVENT::INIT_BOOKS: return Carries<>();
//           }
//           return NotOnTheBus();
//       }
//   };

#include <concepts>
#include <type_traits>

#include "game/core/HandlerList.h"
#include "protocol/EnumInfo.h"

namespace game {

// The handler signatures a value's handlers may have: one, or two for a value that two scenes
// use with their own arguments (their handlers never meet, since each scene's go with it);
// none for a value the bus never carries.
struct EventPayload {
    const HandlerSignature* first = nullptr;
    const HandlerSignature* second = nullptr;
    // How many of the two are set; counted rather than tested for null, which g++ under the
    // sanitizers does not fold either.
    int count = 0;

    constexpr bool Allows(const HandlerSignature* signature) const {
        return (count >= 1 && Same(signature, first)) || (count >= 2 && Same(signature, second));
    }

private:
    static constexpr bool Same(const HandlerSignature* a, const HandlerSignature* b) {
        if (!std::is_constant_evaluated()) {
            return a == b;
        }
        const char* x = a->spelling;
        const char* y = b->spelling;
        while (*x != '\0' && *x == *y) {
            ++x;
            ++y;
        }
        return *x == *y;
    }
};

template <class... Args>
consteval EventPayload Carries() {
    return {&handlerSignatureOf<void(const Args&...)>, nullptr, 1};
}

// For handlers that return a value to the broadcaster.
template <class TReturn, class... Args>
consteval EventPayload Answers() {
    return {&handlerSignatureOf<TReturn(const Args&...)>, nullptr, 1};
}

consteval EventPayload EitherOf(EventPayload one, EventPayload other) {
    return {one.first, other.first, 2};
}

// A value that only crosses the wire (a command the game sends and never hears back).
consteval EventPayload NotOnTheBus() {
    return {};
}

template <class E>
struct EventCatalogue;

template <class E>
concept CatalogedEvent = protocol::ReflectedEnum<E> && requires(E e) {
    { EventCatalogue<E>::PayloadOf(e) } -> std::same_as<EventPayload>;
};

}  // namespace game
