#pragma once
// Bus events of the painting canvas. ICON_CHANGED carries the page whose saved thumbnail was
// rewritten, as a std::shared_ptr<ColoringPageConfig>.

#include "game/core/EnumInfo.h"

GAME_ENUM(CANVAS_EVENTS, SAVE_CHANGES = 0, ICON_CHANGED = 1, ICON_SAVED = 2);
