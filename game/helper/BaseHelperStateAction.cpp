/*
 * Chains the helper's reactions through callables: a tap starts a move that is handed
 * CalmCallable(), and Calm starts a move that is handed SleepCallable(). No state is kept here;
 * helper and data arrive with each call.
 */
#include "game/helper/BaseHelperStateAction.h"

#include "game/core/PositionUtil.h"
#include "game/helper/HelperControllerScript.h"
#include "game/helper/HelperData.h"

namespace game {

void BaseHelperStateAction::Calm(HelperControllerScript& helper, const HelperData& data) {
    helper.ChangePositionWithWaitEndAct(data.GetCalmPosition(), data.GetCalmTime(), SleepCallable(),
                                        false);
}

void BaseHelperStateAction::Sleep(HelperControllerScript& helper, const HelperData&) {
    helper.PlaySleepAnimation();
}

void BaseHelperStateAction::ClickOnHelperAction(HelperControllerScript& helper,
                                                const HelperData& data) {
    const engine::Canvas* canvas = helper.GetCanvas();
    // Without a canvas there is no rectangle to pick a target from, so the tap is ignored.
    if (!canvas) {
        return;
    }
    const engine::Vector2 target =
        PositionUtil::GetRandomPosInCanvasRect(canvas->pixelRect(), helper.GetHelpersPixelSize());
    helper.ChangePositionWithWaitEndAct(target, data.GetActionDowntime(), CalmCallable(), true);
}

}  // namespace game
