/*
 * Ties an instrument button to a line config and to a preference stored under the config's name.
 * Waking reads that preference back into the toggle and, on the button whose brush matches, into
 * the config; a tap writes both, then records the choice and broadcasts the instrument type. The
 * two effect methods switch the width around the one taken on waking, so they rely on Awake having
 * run.
 */
#include "game/coloring/ChangeBrushOnClickController.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Toggle.h"
#include "game/core/EnumExtensions.h"
#include "game/core/Messenger.h"
#include "game/events/ToolsEvents.h"
#include "game/stats/StatInfoController.h"

namespace game {

namespace {

// Empty for a type outside the seven listed, in which case AddUserActionToolsClicked records
// nothing, not even the amplitude event.
std::optional<USER_STAT_ACTION> ChooseAction(INSTRUMENT_TYPE type) {
    switch (type) {
        case INSTRUMENT_TYPE::PENCIL:
            return USER_STAT_ACTION::CHOOSE_PENCIL;
        case INSTRUMENT_TYPE::MARKER:
            return USER_STAT_ACTION::CHOOSE_MARKER;
        case INSTRUMENT_TYPE::SPRAY:
            return USER_STAT_ACTION::CHOOSE_SPRAY;
        case INSTRUMENT_TYPE::PAINTBRUSH:
            return USER_STAT_ACTION::CHOOSE_BRUSH;
        case INSTRUMENT_TYPE::FILL:
            return USER_STAT_ACTION::CHOOSE_FILLING;
        case INSTRUMENT_TYPE::WALLPAPER:
            return USER_STAT_ACTION::CHOOSE_WALLPAPERS;
        case INSTRUMENT_TYPE::SPARKLES:
            return USER_STAT_ACTION::CHOOSE_TINSEL;
        default:
            return std::nullopt;
    }
}

}  // namespace

void ChangeBrushOnClickController::Awake() {
    if (!lineConfig) {
        engine::Log::Error("LineConfig must be provided, object=" + gameObject()->name());
    }
    if (!brush) {
        engine::Log::Error("Brush could not be null here, object=" + gameObject()->name());
    }
    if (lineConfig && brush) {
        RestoreToggle();
    }
    // A transform set beforehand is kept. On an object without a RectTransform the cast gives
    // null, and SetWidth then does nothing.
    if (!selfTransform) {
        selfTransform = dynamic_cast<engine::RectTransform*>(&transform());
    }
    if (engine::RectTransform* rect = selfTransform.Get()) {
        defaultSizeDeltaX = rect->sizeDelta().x;
    }
}

void ChangeBrushOnClickController::RestoreToggle() {
    auto* toggle = GetComponent<engine::Toggle>();
    if (!toggle) {
        return;
    }
    const std::string stored = engine::Preferences::GetString(lineConfig->name);
    // With nothing remembered, the toggle follows the brush the config already holds.
    if (stored.empty()) {
        toggle->SetIsOn(brush == lineConfig->brush, false);
        return;
    }
    // The preference holds text, so brushes are matched by name. A button that does not match
    // leaves the config alone, as another button may already have put its brush there.
    const bool chosen = brush->name == stored;
    toggle->SetIsOn(chosen, false);
    if (chosen) {
        lineConfig->brush = brush;
    }
}

// The toggle's own dimming and canvas groups decide whether the button answers; this
// component is no control of its own.
void ChangeBrushOnClickController::OnPointerClick(engine::PointerEventData& /*event*/) {
    auto* toggle = GetComponent<engine::Toggle>();
    if (toggle && !toggle->IsInteractable()) {
        return;
    }
    Click();
}

void ChangeBrushOnClickController::Click() {
    // Without a config or a brush only the remembering is skipped; the tap is still broadcast.
    if (lineConfig && brush) {
        lineConfig->brush = brush;
        engine::Preferences::SetString(lineConfig->name, brush->name);
        engine::Preferences::Save();
    }
    AddUserActionToolsClicked();
    Messenger<INSTRUMENT_TYPE>::Broadcast(TOOLS_EVENTS::TOOLS_CLICKED, instrumentType);
}

void ChangeBrushOnClickController::ToolsSelectedEffect() {
    // Counted from the width taken on waking, so repeated calls do not add up: 100 with 20 extra
    // gives 120 each time.
    SetWidth(defaultSizeDeltaX + toGrowInstrumentWhenClicked);
}

void ChangeBrushOnClickController::ToolsUnselectedEffect() {
    SetWidth(defaultSizeDeltaX);
}

void ChangeBrushOnClickController::SetWidth(float width) {
    if (engine::RectTransform* rect = selfTransform.Get()) {
        rect->SetSizeDelta({width, rect->sizeDelta().y});
    }
}

void ChangeBrushOnClickController::AddUserActionToolsClicked() const {
    StatInfoController* stats = StatInfoController::Instance;
    const std::optional<USER_STAT_ACTION> action = ChooseAction(instrumentType);
    if (!stats || !action) {
        return;
    }
    stats->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::SELECTED_TOOL,
                             {EnumExtensions::GetName(instrumentType)});
    stats->AddUserAction(*action);
}

}  // namespace game
