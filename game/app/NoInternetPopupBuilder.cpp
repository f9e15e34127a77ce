/*
 * Builds the missing-connection notice by handing its text keys and button names to the shared
 * notice frame.
 */
#include "game/app/NoInternetPopupBuilder.h"

#include "game/app/PopupFrameBuilder.h"

namespace game {

engine::GameObject* NoInternetPopupBuilder::Build(engine::GameObject* parent) {
    return PopupFrameBuilder::Notice(parent, "no_internet_title", "no_internet_text",
                                     "NoInternetClose", "NoInternetOk");
}

}  // namespace game
