#pragma once
// Event keys and names of enumeration values: the one place where the key rule lives.

#include <cstdint>
#include <string>

#include "protocol/EnumInfo.h"

namespace game {

class EnumExtensions {
public:
    // Type name, "_" and the value's name, or its decimal number when it has no declared name.
    template <protocol::ReflectedEnum E>
    static std::string GetEvent(E e) {
        return GetEventKey(e);
    }

    // The same key as GetEvent without building a new text; for the bus's every broadcast.
    template <protocol::ReflectedEnum E>
    static const std::string& GetEventKey(E e) {
        return GameEnumInfo(e).EventKey(static_cast<int32_t>(e));
    }

    // The value's declared name, or its decimal number.
    template <protocol::ReflectedEnum E>
    static std::string GetName(E e) {
        return GameEnumInfo(e).Name(static_cast<int32_t>(e));
    }
};

}  // namespace game
