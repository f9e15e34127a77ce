#pragma once
// The interface as a script or a developer sees it: every active object under an enabled
// canvas in the loaded scenes, with its rectangle in screenshot pixels, whether it can be seen
// and tapped now, and the label or picture it shows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

class ScreenObjects {
public:
    struct Entry {
        GameObject* object = nullptr;
        // The names from the scene's root object down to this one, joined by "/".
        std::string path;
        // Screenshot pixels: x and y of the top-left corner, y going down, edges rounded to
        // whole pixels.
        Rect rect;
        // Not fully transparent through its canvas groups and graphics, and partly on the
        // screen inside the masks above it.
        bool visible = false;
        // A button or toggle that a tap at tapPoint would reach now.
        bool interactable = false;
        // The middle of its visible part, in screen pixels with y going up, as input has them.
        Vector2 tapPoint;
        // A toggle's state.
        std::optional<bool> on;
        std::optional<std::string> text;
        std::optional<std::string> sprite;
        // What the object's behaviour is doing, for objects that tell it.
        std::optional<std::string> state;
    };

    // The active scene's objects, then those of the scene that survives loads, depth first
    // in sibling order.
    static std::vector<Entry> Collect();
    // The first visible object of that name, in the order of Collect.
    static std::optional<Entry> FindVisible(std::string_view name);
};

}  // namespace engine
