/*
 * Tests names and URLs character by character against short lists of allowed characters, so
 * whatever is not listed is refused. IsSafe is a single pass over the name; IsDownloadUrl strips
 * the scheme, cuts out the authority, and leaves host and port to the helpers above it. Nothing is
 * changed or stored, the caller just gets a yes or no.
 */
#include "engine/assets/SafeName.h"

#include <algorithm>

namespace engine {
namespace {

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The prefix must be given in lower case, since only the text's letters are folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
        return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t);
    });
}

bool IsHostName(std::string_view host) {
    if (host.empty()) {
        return false;
    }
    if (host.front() == '[') {
        // A bracketed IPv6 literal.
        return host.size() > 2 && host.back() == ']' &&
               std::all_of(host.begin() + 1, host.end() - 1,
                           [](char c) { return IsAsciiAlnum(c) || c == ':' || c == '.'; });
    }
    // At least one letter or digit is required, so a host of nothing but dots and dashes, such as
    // "..", is refused.
    return std::any_of(host.begin(), host.end(), IsAsciiAlnum) &&
           std::all_of(host.begin(), host.end(),
                       [](char c) { return IsAsciiAlnum(c) || c == '.' || c == '-'; });
}

bool IsPort(std::string_view port) {
    return !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), IsDigit);
}

}  // namespace

bool SafeName::IsSafe(std::string_view name) {
    if (name.empty() || name.size() > kMaxLength || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return IsAsciiAlnum(c) || c == '.' || c == '_' || c == '-'; });
}

bool SafeName::IsDownloadUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    // Printable ASCII only: spaces and control characters would be read differently by
    // different parsers.
    if (!std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 0x7f; })) {
        return false;
    }
    // The authority ends at the first slash, question mark or hash; without one, find_first_of
    // gives npos and substr takes the whole rest.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) {
        return false;
    }
    size_t colon = authority.rfind(':');
    // A colon with a "]" after it belongs to the IPv6 literal: "[::1]" is all host, while
    // "[::1]:80" splits at its last colon into "[::1]" and "80". A colon with nothing behind it is
    // refused, because IsPort wants a digit.
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        return IsHostName(authority.substr(0, colon)) && IsPort(authority.substr(colon + 1));
    }
    return IsHostName(authority);
}

}  // namespace engine
