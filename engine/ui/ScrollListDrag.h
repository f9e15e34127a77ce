#pragma once
// The pointer that drags a recycling list: where the content goes under it, stretched past the
// ends, and how fast it moves meanwhile. Positions run along the list's axis in viewport units,
// growing toward the content's end, and the content rests between 0 and maxScroll.

#include "engine/ui/ScrollListParams.h"

namespace engine {

class ScrollListDrag {
public:
    explicit ScrollListDrag(const ScrollListParams& params) : params_(params) {}

    void Begin(int pointerId, float pointer, float scroll, float maxScroll, float viewportLength);
    bool Follows(int pointerId) const { return pointerId == pointerId_; }
    // Where the content goes for the pointer's new position.
    float Follow(float pointer, float maxScroll, float viewportLength);
    // After a jump the drag goes on from where the content now is.
    void Rebase(float scroll, float maxScroll, float viewportLength);
    // Lets the velocity follow the frame's speed, so that a release keeps the finger's pace.
    void MeasureVelocity(float scroll, float deltaTime, float& velocity);

private:
    float Stretched(float scroll, float maxScroll, float viewportLength) const;
    float Unstretched(float scroll, float maxScroll, float viewportLength) const;

    const ScrollListParams& params_;
    int pointerId_ = 0;
    float startPointer_ = 0;
    float lastPointer_ = 0;
    // Where the drag would have put the content without the stretch at the ends.
    float startScroll_ = 0;
    float lastFrameScroll_ = 0;
};

}  // namespace engine
