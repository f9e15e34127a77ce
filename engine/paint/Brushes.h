#pragma once
// The fixed set of brushes, found by the stable names that the preferences store.

#include <string_view>
#include <vector>

#include "engine/paint/Brush.h"

namespace engine {

class Brushes {
public:
    // "pencil", "marker", "paintbrush", "spray", "fill", "wallpaper", "sparkles", in that order.
    static const std::vector<Brush>& All();
    // Null for a name that is not a brush.
    static const Brush* Find(std::string_view name);
};

}  // namespace engine
