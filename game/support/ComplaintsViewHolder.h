#pragma once
// One row of the request list and the parts the adapter fills in.

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollViewHolder.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundUI.h"

namespace game {

class ComplaintsViewHolder : public engine::ScrollViewHolder {
public:
    engine::Ref<engine::Image> statusImage;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> closeImage;
    engine::Ref<engine::Text> idText;
    engine::Ref<engine::Text> dateText;
    engine::Ref<engine::Image> deleteImage;
    // May be absent.
    engine::Ref<SoundUI> soundUI;
};

}  // namespace game
