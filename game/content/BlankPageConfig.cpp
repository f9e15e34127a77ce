/*
 * Reports the public Size field, 1 by 1 unless changed.
 */
#include "game/content/BlankPageConfig.h"

engine::Vector2 BlankPageConfig::GetSize() const {
    return Size;
}
