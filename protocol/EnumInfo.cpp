/*
 * Builds the name table of one enumeration from its declaration text and answers lookups from it.
 * Declared keys are made up front and stay unchanged, so EventKey reads them without the lock;
 * only keys for undeclared numbers are added later.
 */
#include "protocol/EnumInfo.h"

#include <stdexcept>

namespace protocol {

EnumInfo::EnumInfo(std::string_view typeName, std::string_view enumeratorList)
    : typeName_(typeName) {
    const bool valid = Parse(enumeratorList, [this](std::string_view name, int32_t value) {
        // Every enumerator is listed, aliases included: for T with "A = 1, B = 1" values_ holds
        // both, while the key of 1 stays "T_A".
        values_.push_back({value, std::string(name)});
        // Aliases share a number; the first declared name keeps the key, as NameOf answers.
        declaredKeys_.try_emplace(value, typeName_ + "_" + std::string(name));
    });
    if (!valid) {
        throw std::invalid_argument("EnumInfo: cannot read the enumerators of " + typeName_ + ": " +
                                    std::string(enumeratorList));
    }
}

std::optional<std::string_view> EnumInfo::NameOf(int32_t value) const {
    for (const Value& declared : values_) {
        if (declared.value == value) {
            return declared.name;
        }
    }
    return std::nullopt;
}

std::string EnumInfo::Name(int32_t value) const {
    if (const std::optional<std::string_view> name = NameOf(value)) {
        return std::string(*name);
    }
    return std::to_string(value);
}

const std::string& EnumInfo::EventKey(int32_t value) const {
    if (const auto declared = declaredKeys_.find(value); declared != declaredKeys_.end()) {
        return declared->second;
    }
    const std::lock_guard lock(undeclaredMutex_);
    auto [entry, added] = undeclaredKeys_.try_emplace(value);
    // Only the first request builds the text; an undeclared 5 of DEVICE_TYPE gives
    // "DEVICE_TYPE_5".
    if (added) {
        entry->second = typeName_ + "_" + std::to_string(value);
    }
    // Map nodes never move, so the reference outlives later insertions.
    return entry->second;
}

}  // namespace protocol
