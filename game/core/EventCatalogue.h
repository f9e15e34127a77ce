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
#include <string_view>

#include "game/core/TypeName.h"
#include "protocol/EnumInfo.h"

namespace game {

// The handler signatures a value's handlers may have: one, or two for a value that two scenes
// use with their own arguments (their handlers never meet, since each scene's go with it);
// none for a value the bus never carries. Signatures are compared by their spelled types, which
// a constant expression may compare where it may not compare two objects' addresses.
struct EventPayload {
    std::string_view first{};
    std::string_view second{};

    constexpr bool Allows(std::string_view signature) const {
        return !signature.empty() && (signature == first || signature == second);
    }
};

template <class Sig>
consteval std::string_view SignatureOf() {
    return SpelledTypeName<Sig>();
}

template <class... Args>
consteval EventPayload Carries() {
    return {SignatureOf<void(const Args&...)>()};
}

// For handlers that return a value to the broadcaster.
template <class TReturn, class... Args>
consteval EventPayload Answers() {
    return {SignatureOf<TReturn(const Args&...)>()};
}

consteval EventPayload EitherOf(EventPayload one, EventPayload other) {
    return {one.first, other.first};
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
