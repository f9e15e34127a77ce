#pragma once
// The rule that turns names and addresses given by a server into something safe to use: a name
// may become a file name, an address may be fetched.

#include <cstddef>
#include <string_view>

namespace engine {

class SafeName {
public:
    static constexpr size_t kMaxLength = 128;

    // Letters, digits, ".", "_" and "-" only, 1 to kMaxLength characters, not starting with a
    // dot, so the name can never leave its folder or hide itself.
    static bool IsSafe(std::string_view name);
    // An http or https address with a host and optional port, and no spaces, control
    // characters or credentials in it.
    static bool IsDownloadUrl(std::string_view url);
};

}  // namespace engine
