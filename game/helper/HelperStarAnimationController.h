#pragma once
// Spawns the stars that keep falling around the helper: a fixed set of stars made from the
// star template, reused first in, first out, one spawn every starSpawnDelay seconds while
// there is a free star and nobody paints.

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "game/helper/StarAnimData.h"

namespace game {

class HelperStarAnimationController : public engine::Component {
public:
    engine::Template starTemplate;
    StarAnimData starsAnimParams;
    // Inactive stars, the next to spawn at the front.
    std::deque<engine::Ref<engine::GameObject>> starsPool;
    bool canSpawnStars = true;
    // The scene's "Canvas", whose scale turns the spawn radius into world units.
    engine::Ref<engine::Canvas> canvas;

    // Makes starCount inactive stars as children of this object and queues them.
    void GenerateStars();
    // Shows the star at the head of the pool at a random spot of the spawn circle.
    void SpawnStar();

    void OnStarDisabled(engine::GameObject* star);
    void OnDontSpawnStars();
    void OnSpawnStars();

protected:
    void OnEnable() override;
    void Start() override;

private:
    static engine::Routine SpawnLoop(HelperStarAnimationController* self);

    bool started_ = false;
};

}  // namespace game
