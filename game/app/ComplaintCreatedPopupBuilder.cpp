/*
 * Leaves the whole job to the shared notice builder and passes only the four strings that set this
 * popup apart.
 */
#include "game/app/ComplaintCreatedPopupBuilder.h"

#include "game/app/PopupFrameBuilder.h"

namespace game {

engine::GameObject* ComplaintCreatedPopupBuilder::Build(engine::GameObject* parent) {
    return PopupFrameBuilder::Notice(parent, "complaint_created_title", "complaint_created_text",
                                     "ComplaintCreatedClose", "ComplaintCreatedOk");
}

}  // namespace game
