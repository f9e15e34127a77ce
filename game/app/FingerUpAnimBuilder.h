#pragma once
// The coloring screen's finger-up burst: its controller with an object pool on an object of
// the screen's canvas, and the small star its pieces are made of.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/coloring/FingerUpAnimView.h"

namespace game {

class FingerUpAnimBuilder {
public:
    static constexpr char kName[] = "FingerUpAnim";
    static constexpr char kStarBuilder[] = "FingerUpStar";
    // The helper's star, which the burst shares.
    static constexpr char kStarAnimation[] = "helper_star";
    static constexpr char kStarSprite[] = "helper_star_star";
    static constexpr float kStarSize = 44;
    static constexpr int kPieces = 6;

    // The burst goes over everything made under the canvas before it.
    static engine::GameObject* Build(engine::GameObject* canvas);
    // kPieces stars flying out evenly around the spot, every other one spinning.
    static std::vector<FingerUpAnimView> Views();
    static engine::Template StarTemplate();

private:
    static engine::GameObject* BuildStar(engine::GameObject* parent);
};

}  // namespace game
