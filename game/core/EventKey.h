#pragma once
// An enumeration value used as a bus key. Made only at compile time, where it checks the value's
// catalogued payload against the handler signature of the call it is passed to; at run time it
// is the enumeration's tag, the value and how to spell its key text.

#include <cstdint>
#include <string>

#include "game/core/EnumExtensions.h"
#include "game/core/EventCatalogue.h"

namespace game {

template <class E>
inline constexpr char enumTypeTag = 0;

struct EnumKey {
    const void* type;
    int32_t value;
    const std::string& (*text)(int32_t);

    const std::string& Text() const { return text(value); }
};

// Called only where a payload differs, so that the compiler names the mistake.
inline void ArgumentTypesDifferFromTheEventCatalogue() {}

template <class Sig>
class EventKey {
public:
    // Non-constant values (read from data, or cast from numbers) go through their key text.
    template <CatalogedEvent E>
    consteval EventKey(E e) : key_{&enumTypeTag<E>, static_cast<int32_t>(e), &KeyText<E>} {
        if (!EventCatalogue<E>::PayloadOf(e).Allows(SignatureOf<Sig>())) {
            ArgumentTypesDifferFromTheEventCatalogue();
        }
    }

    const EnumKey& key() const { return key_; }
    const std::string& Text() const { return key_.Text(); }

private:
    template <class E>
    static const std::string& KeyText(int32_t value) {
        return EnumExtensions::GetEventKey(static_cast<E>(value));
    }

    EnumKey key_;
};

}  // namespace game
