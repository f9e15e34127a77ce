/*
 * Reports the public Size field, 1 by 1 until set.
 */
#include "game/content/BlankPageConfig.h"

namespace game {

engine::Vector2 BlankPageConfig::GetSize() const {
    return Size;
}

}  // namespace game
