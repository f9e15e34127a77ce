/*
 * Copies the size of one child, plus an offset, onto this object in the chosen dimensions.
 * StartCotrol stores the settings and launches FollowChildSize, which applies them again at the
 * end of every frame until the child or a RectTransform is missing. Because the routine reads the
 * fields on each pass, a change to them takes effect without a restart.
 */
#include "game/screen/FromChildSizeControl.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/ui/RectTransform.h"

namespace game {

void FromChildSizeControl::Awake() {
    if (startFromAwake) {
        StartCotrol(fromChildId, control, delta);
    }
}

void FromChildSizeControl::OnEnable() {
    // The first enable is passed over, leaving the initial start to Awake or to a caller of
    // StartCotrol.
    if (!enabledBefore_) {
        enabledBefore_ = true;
        return;
    }
    if (started) {
        StartCotrol(fromChildId, control, delta);
    }
}

void FromChildSizeControl::StartCotrol(int32_t childId, ControlType controlType,
                                       engine::Vector2 sizeDelta) {
    fromChildId = childId;
    control = controlType;
    delta = sizeDelta;
    started = !updateCoroutine;
    updateCoroutine = StartRoutine(FollowChildSize());
}

engine::Routine FromChildSizeControl::FollowChildSize() {
    while (true) {
        co_await engine::EndOfFrame{};
        const auto& children = gameObject()->children();
        auto* own = dynamic_cast<engine::RectTransform*>(&transform());
        engine::RectTransform* child = nullptr;
        // The sign is checked before the cast, since a negative id would turn into a huge unsigned
        // index.
        if (fromChildId >= 0 && static_cast<size_t>(fromChildId) < children.size()) {
            child = dynamic_cast<engine::RectTransform*>(
                &children[static_cast<size_t>(fromChildId)]->transform());
        }
        if (!own || !child) {
            engine::Log::Error("Can`t find child");
            // Ending here stops the following for good; only another StartCotrol call resumes it.
            co_return;
        }
        const engine::Vector2 ownSize = own->sizeDelta();
        const engine::Vector2 childSize = child->sizeDelta();
        // With a child of 200 by 50, a delta of (20, 10) and an own size of 300 by 300, WIDTH
        // gives 220 by 300, HEIGHT 300 by 60 and BOTH 220 by 60.
        switch (control) {
            case ControlType::WIDTH:
                own->SetSizeDelta({childSize.x + delta.x, ownSize.y});
                break;
            case ControlType::HEIGHT:
                own->SetSizeDelta({ownSize.x, childSize.y + delta.y});
                break;
            case ControlType::BOTH:
                own->SetSizeDelta(childSize + delta);
                break;
        }
    }
}

}  // namespace game
