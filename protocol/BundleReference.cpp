/*
 * Converts a bundle reference to text and back: type, base, name and version joined by the
 * separator, with the size as an optional fifth field. Nothing is escaped, so a separator inside
 * one of the names would shift the fields behind it when the text is parsed.
 */
#include "protocol/BundleReference.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace protocol {

namespace {

constexpr char kSeparator = '%';

// Empty fields are kept, so "a%%b" gives three parts and an empty text gives one. The parts point
// into the given text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const size_t end = text.find(kSeparator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(end + 1);
    }
}

uint32_t ParseVersion(std::string_view text) {
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be a number in range: "12" gives 12, while "12x", "-1" and an
    // overflowing value give 0.
    return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

double ParseSize(std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan" as numbers, hence the test for a finite value.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0) {
        return 0;
    }
    return value;
}

// The shortest text that reads back as the same number: whole sizes carry no fraction.
std::string SizeText(double size) {
    std::array<char, 32> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), size);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
}

}  // namespace

std::string BundleReference::ToString() const {
    std::string text =
        type + kSeparator + base + kSeparator + name + kSeparator + std::to_string(version);
    // A size of 0 is still written; only an unset size leaves the text at four fields.
    if (size) {
        text += kSeparator + SizeText(*size);
    }
    return text;
}

std::optional<BundleReference> BundleReference::Parse(std::string_view text) {
    const std::vector<std::string_view> fields = Split(text);
    if (fields.size() <= 3) {
        return std::nullopt;
    }
    BundleReference reference;
    reference.type = fields[0];
    reference.base = fields[1];
    reference.name = fields[2];
    reference.version = ParseVersion(fields[3]);
    // With more than five fields the size stays unset, but the first four are still used.
    if (fields.size() == 5) {
        reference.size = ParseSize(fields[4]);
    }
    return reference;
}

}  // namespace protocol
