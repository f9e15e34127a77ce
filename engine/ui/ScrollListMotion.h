#pragma once
// How a released recycling list moves on its own: it keeps the drag's speed and slows down,
// springs back from past an end, and, when snapping, glides onto an item once it is slow. The
// list keeps its position and speed; this works out where they go next.

#include "engine/ui/ScrollListParams.h"

namespace engine {

class ScrollListMotion {
public:
    explicit ScrollListMotion(const ScrollListParams& params) : params_(params) {}

    // A snapping list waits for the released content to slow down within its ends.
    void Release();
    // Where the coasting content is a frame later; the velocity wears down or springs back.
    float Coast(float scroll, float maxScroll, float& velocity, float deltaTime) const;

    bool ReadyToSnap(float scroll, float maxScroll, float velocity) const;
    void StartSnap(float target);
    bool isSnapping() const { return snap_ == Snap::MOVING; }
    // The position a frame nearer the target, which is the target itself once it has arrived.
    float SnapStep(float scroll, float deltaTime, bool& arrived) const;
    // True when a settling move was under way, which the list reports as cancelled.
    bool StopSnap();

private:
    enum class Snap { NONE, WAITING, MOVING };

    const ScrollListParams& params_;
    Snap snap_ = Snap::NONE;
    float snapTarget_ = 0;
};

}  // namespace engine
