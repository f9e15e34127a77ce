#pragma once
// One source picture of the art package, rasterised with librsvg: its filled colour shapes
// (<g id="color">), its black line group (<g id="line">), or both.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/DecodedImage.h"

struct _RsvgHandle;

namespace builder {

class SvgArt {
public:
    enum class Layer { COLOR, LINE, BOTH };

    // Null, with the reason, for a file that is missing or does not parse.
    static std::unique_ptr<SvgArt> Load(const std::filesystem::path& file, std::string& error);
    // The art's code point name, such as "1F436" for a file 1F436.svg.
    static std::filesystem::path FileOf(const std::filesystem::path& artDir,
                                        const std::string& code);

    ~SvgArt();
    SvgArt(const SvgArt&) = delete;
    SvgArt& operator=(const SvgArt&) = delete;

    // Straight-alpha RGBA, width x height, the picture scaled uniformly to fit inside the
    // rectangle less margin (a fraction of the shorter side on every edge) and centred.
    engine::DecodedImage Render(Layer layer, int width, int height, float margin) const;

private:
    SvgArt() = default;

    struct Box {
        double x = 0;
        double y = 0;
        double width = 72;
        double height = 72;
    };

    _RsvgHandle* handle_ = nullptr;
    // The document's own space, and the part of it the picture draws on; every layer is
    // placed by the same box, so that the outline lies exactly over the colours.
    Box viewport_;
    Box ink_;
};

}  // namespace builder
