#pragma once
// A page that the canvas paints from two pictures: the outline drawn over the child's paint and
// the region map that keeps each stroke inside the area where it began.

#include <memory>

#include "engine/paint/PageConfig.h"
#include "engine/render/Texture.h"

namespace engine {

class AdvancedPageConfig : public PageConfig {
public:
    virtual std::shared_ptr<Texture> OutlineTexture() const = 0;
    virtual void SetOutlineTexture(std::shared_ptr<Texture> texture) = 0;
    virtual std::shared_ptr<Texture> RegionTexture() const = 0;
    virtual void SetRegionTexture(std::shared_ptr<Texture> texture) = 0;
};

}  // namespace engine
