#pragma once
// Shrinks an element evenly until it fits inside its parent with a margin, so that a panel
// laid out for a wide screen still fits a narrow one. It never grows the element.

#include "engine/core/Component.h"

namespace game {

class FitToParent : public engine::Component {
public:
    // The share of the parent's width and height the element may cover.
    float share = 0.94f;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Fit();
};

}  // namespace game
