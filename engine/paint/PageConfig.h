#pragma once
// The painting canvas's description of one page: its identifier, an optional start image and
// where the canvas keeps the page's progress thumbnail.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

class PageConfig {
public:
    static constexpr char kIconFolder[] = "icons";
    static constexpr char kIconExtension[] = ".jpg";

    virtual ~PageConfig() = default;

    std::string UniqueId;
    // The name of the page object; pages are named after their identifier.
    std::string name;
    std::string StartImagePath;
    std::shared_ptr<Texture> StartImage;

    // The data folder's "icons" folder (created when missing) and UniqueId + ".jpg".
    std::filesystem::path IconSavePath() const;

    // The size the canvas paints the page at: the start image's, else (1, 1).
    virtual Vector2 GetSize() const;
};

}  // namespace engine
