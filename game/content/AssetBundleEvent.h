#pragma once
// Bus events of the bundle loader: preload progress (progress, book key), one book's bundle
// finished (book key), and the end of a preload list.

#include "game/core/EnumInfo.h"

GAME_ENUM(ASSET_BUNDLE_EVENT, ASSET_BUNDLE_LOAD_PROGRESS = 0, ASSET_BUNDLE_SINGLE_LOADED = 1,
          ASSET_BUNDLES_LOADED = 2);
