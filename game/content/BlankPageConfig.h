#pragma once
// A page without pictures, painted at the size the scene gives it.

#include "engine/core/Vector2.h"
#include "engine/paint/PageConfig.h"

namespace game {

class BlankPageConfig : public engine::PageConfig {
public:
    engine::Vector2 Size{1, 1};

    engine::Vector2 GetSize() const override;
};

}  // namespace game
