#pragma once
// How a recycling scroll list lays out and moves its items. Lengths are in the viewport's
// units along the scroll axis; screens derive their own parameters from it.

namespace engine {

struct ScrollListParams {
    enum class Orientation { HORIZONTAL, VERTICAL };

    // Horizontal lists start at the left edge, vertical ones at the top.
    Orientation orientation = Orientation::HORIZONTAL;
    // The length of every item, unless the adapter gives each item its own.
    float itemSize = 100;
    float spacing = 0;
    float paddingStart = 0;
    float paddingEnd = 0;

    // After a drag and its inertia, the list settles with the item point nearest the viewport
    // point on that point (fractions: 0 = start edge, 0.5 = middle).
    bool snapping = false;
    // The share of the remaining distance covered per second while settling.
    float snapSpeed = 10;
    float snapViewportPoint = 0.5f;
    float snapItemPoint = 0.5f;

    // A released list keeps moving, losing speed by this factor every second.
    bool inertia = true;
    float decelerationRate = 0.135f;

    // Dragging past an end stretches the list, which springs back over about this many seconds.
    bool elastic = true;
    float elasticity = 0.1f;

    bool dragEnabled = true;
};

}  // namespace engine
