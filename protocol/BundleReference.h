#pragma once
// The reference string by which the server names a content bundle and the game finds it again:
// "type%base%name%version[%size]". Written and read only here, so that both sides agree.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

struct BundleReference {
    static constexpr char SCENE_TYPE[] = "sb";
    static constexpr char ASSET_TYPE[] = "ab";

    std::string type = ASSET_TYPE;
    // The address the platform folder and the name are appended to.
    std::string base;
    std::string name;
    uint32_t version = 0;
    // Bytes, as the weight of the bundle in preload progress; absent in a four-field text.
    std::optional<double> size;

    std::string ToString() const;
    // None for a text of fewer than four fields. A version that is not a number reads as 0, and
    // a size that is not a number, or negative, as 0; a text of six fields or more has no size.
    static std::optional<BundleReference> Parse(std::string_view text);
};

}  // namespace protocol
