/*
 * Validates and trims text in one pass of checks, each of which sets the refusal and returns
 * nothing on failure.
 */
#include "server/SupportText.h"

#include <algorithm>

#include "engine/platform/Utf8.h"

namespace server {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::optional<std::string> SupportText::Clean(std::string_view raw, size_t maxCharacters,
                                              std::string& refusal) {
    if (!engine::Utf8::IsValid(raw)) {
        refusal = "not UTF-8";
        return std::nullopt;
    }
    // Trimming bytewise can't split a character: the blanks are ASCII, and no byte of a multi-byte
    // UTF-8 character is. The limit is applied afterwards, so surrounding blanks don't count.
    while (!raw.empty() && IsSpace(raw.front())) {
        raw.remove_prefix(1);
    }
    while (!raw.empty() && IsSpace(raw.back())) {
        raw.remove_suffix(1);
    }
    if (raw.empty()) {
        refusal = "empty";
        return std::nullopt;
    }
    // Every byte but a continuation byte starts a character.
    const auto characters = static_cast<size_t>(std::count_if(raw.begin(), raw.end(), [](char c) {
        // A two-byte "é" (C3 A9) counts once, since A9 is masked to 0x80.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
    if (characters > maxCharacters) {
        refusal =
            std::to_string(characters) + " characters, more than " + std::to_string(maxCharacters);
        return std::nullopt;
    }
    return std::string(raw);
}

}  // namespace server
