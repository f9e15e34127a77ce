/*
 * Keeps the brushes in one constant table, built on the first call, and finds a brush by comparing
 * names exactly, from the first entry to the last.
 */
#include "engine/paint/Brushes.h"

namespace engine {

const std::vector<Brush>& Brushes::All() {
    // Sizes suit pages of about 2048x1536 pixels.
    static const std::vector<Brush> brushes = {
        {"pencil", BrushKind::PENCIL, 8, 1, 0.2f, 1, 0},
        {"marker", BrushKind::MARKER, 28, 0.85f, 0.15f, 0.6f, 0},
        {"paintbrush", BrushKind::PAINTBRUSH, 48, 0.3f, 0.12f, 1, 0},
        {"spray", BrushKind::SPRAY, 64, 0, 0.3f, 1, 1},
        {"fill", BrushKind::FILL, 0, 1, 0, 1, 0},
        {"wallpaper", BrushKind::WALLPAPER, 64, 0.8f, 0.15f, 1, 0},
        {"sparkles", BrushKind::SPARKLES, 56, 0.8f, 0.15f, 1, 0},
    };
    return brushes;
}

const Brush* Brushes::Find(std::string_view name) {
    for (const Brush& brush : All()) {
        if (brush.name == name) {
            // The table never changes after it is built, so this pointer stays usable after the
            // call.
            return &brush;
        }
    }
    return nullptr;
}

}  // namespace engine
