/*
 * Builds an instrument bar with one toggle button for each entry of kInstruments and settles which
 * one starts chosen. Build first fills the gaps in the line config, because the choice of the
 * starting instrument reads it, then measures the bar and lays the buttons along its longer side.
 * Each button is put together while inactive and woken once its parts are linked. All buttons
 * share the line config and one list of toggles, through which their listeners keep a single one
 * on.
 */
#include "game/coloring/InstrumentBarBuilder.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/paint/Brushes.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundUI.h"
#include "game/coloring/PaletteStripBuilder.h"
#include "game/core/EnumExtensions.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

using Toggles = std::vector<engine::Ref<engine::Toggle>>;

// The name the brush is looked up by, and the RGBA colour of a button that has no icon.
struct Look {
    const char* brush;
    uint32_t color;
};

Look LookOf(INSTRUMENT_TYPE type) {
    switch (type) {
        case INSTRUMENT_TYPE::MARKER:
            return {"marker", 0xFB8C00FF};
        case INSTRUMENT_TYPE::SPRAY:
            return {"spray", 0xFDD835FF};
        case INSTRUMENT_TYPE::PAINTBRUSH:
            return {"paintbrush", 0x43A047FF};
        case INSTRUMENT_TYPE::FILL:
            return {"fill", 0x1E88E5FF};
        case INSTRUMENT_TYPE::WALLPAPER:
            return {"wallpaper", 0x8E24AAFF};
        case INSTRUMENT_TYPE::SPARKLES:
            return {"sparkles", 0xEC407AFF};
        // Takes the pencil and also any value without a case of its own.
        default:
            return {"pencil", 0xE53935FF};
    }
}

engine::Image* AddImage(GameObject* object, std::shared_ptr<engine::Sprite> sprite,
                        engine::Color color, bool raycast) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    // The frame, and a body without an icon, have no sprite and rely on this to be seen.
    image->SetDrawWithoutSprite(true);
    image->SetPreserveAspect(true);
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

// The colour dot (or its ring) at the button's outer edge, the given size across.
void PlaceIndicator(RectTransform& rect, bool tall, float size, Vector2 at) {
    // Both anchors share one point, so the size delta is the full size: the middle of the right
    // edge in a tall bar, of the top edge in a wide one.
    rect.SetAnchorMin(tall ? Vector2{1, 0.5f} : Vector2{0.5f, 1});
    rect.SetAnchorMax(rect.anchorMin());
    rect.SetSizeDelta({size, size});
    rect.SetAnchoredPosition(at);
}

// One of seven: turning a toggle on turns the others off, and the one that is on stays on.
void JoinGroup(engine::Toggle& toggle, const std::shared_ptr<Toggles>& group, size_t index) {
    engine::Ref<engine::Toggle> self(&toggle);
    // The listener shares ownership of the list, which therefore outlives Build, but only refers
    // to the toggles in it.
    toggle.AddValueChangedListener([group, index, self](bool on) {
        bool otherOn = false;
        for (size_t other = 0; other < group->size(); ++other) {
            engine::Toggle* member = (*group)[other].Get();
            if (other == index || !member) {
                continue;
            }
            if (on) {
                member->SetIsOn(false, false);
            }
            otherOn = otherOn || member->isOn();
        }
        // Reached when the chosen button is tapped again: no other toggle is on, so this one is
        // turned back on.
        if (!on && !otherOn && self) {
            self->SetIsOn(true, false);
        }
    });
}

// The instrument the buttons turn on when they wake: the remembered brush, else the canvas's.
// A remembered name that is no brush would leave every button off, so it is forgotten.
INSTRUMENT_TYPE StartInstrument(const engine::LineConfig* line) {
    if (!line) {
        return INSTRUMENT_TYPE::PENCIL;
    }
    // The config's name is the preference key, so it must be filled in before this call.
    const std::string stored = engine::Preferences::GetString(line->name);
    const engine::Brush* remembered = stored.empty() ? nullptr : engine::Brushes::Find(stored);
    if (!stored.empty() && !remembered) {
        engine::Log::Warning("The remembered brush " + stored + " is no brush; it is forgotten");
        engine::Preferences::DeleteKey(line->name);
    }
    // A valid remembered brush wins over the one the config holds.
    const engine::Brush* chosen = remembered ? remembered : line->brush;
    // The brush is matched back to a button by name; one that no button offers ends as the pencil.
    for (INSTRUMENT_TYPE type : InstrumentBarBuilder::kInstruments) {
        if (chosen && chosen->name == LookOf(type).brush) {
            return type;
        }
    }
    return INSTRUMENT_TYPE::PENCIL;
}

// Scripts and tests find a button by the instrument's name as the palette data spells it, in
// lower case: "Instrument:marker".
std::string ObjectName(INSTRUMENT_TYPE type) {
    std::string name = EnumExtensions::GetName(type);
    // The unsigned char matters: tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "Instrument:" + name;
}

}  // namespace

InstrumentBar InstrumentBarBuilder::Build(
    engine::GameObject& bar, std::shared_ptr<engine::LineConfig> line,
    const std::map<INSTRUMENT_TYPE, std::shared_ptr<engine::Sprite>>& icons,
    std::shared_ptr<engine::AudioClip> clickSound) {
    InstrumentBar built;
    const engine::Brush* pencil = engine::Brushes::Find("pencil");
    // The defaults are written into the caller's own config, which every button then shares.
    if (line && !line->brush) {
        line->brush = pencil;
    }
    if (line && line->name.empty()) {
        line->name = kDefaultLineConfigName;
    }
    built.selected = StartInstrument(line.get());
    built.painting = bar.AddComponent<ChangePaintingColorController>();
    built.painting->lineConfig = line;

    auto* barRect = dynamic_cast<RectTransform*>(&bar.transform());
    // A bar without a RectTransform counts as 0 by 0: it is taken as tall, and its slots of 0
    // units set off the warning below.
    const engine::Rect area = barRect ? barRect->rect() : engine::Rect{};
    const bool tall = area.height >= area.width;
    const float count = static_cast<float>(kInstruments.size());
    const float slot = (tall ? area.height : area.width) / count;
    // This only warns; the bar is built all the same.
    if (slot < kMinTouchSize) {
        engine::Log::Warning("The instrument bar " + bar.name() + " leaves " +
                             std::to_string(slot) + " units a button, less than a finger needs");
    }
    // A tall bar's buttons stick out to the right when chosen; a wide bar's grow into the gap
    // beside them.
    const float length = tall ? area.width * (1 - kGrowShare) : slot * (1 - 2 * kGrowShare);
    // A tall bar leaves 12 percent of each slot as the gap between neighbours: a slot of 100 holds
    // a button of 88.
    const float across = tall ? slot * 0.88f : area.height;
    // Length and growth add up to the room there is. With a share of 0.1, a tall bar 200 wide has
    // buttons of 180 that grow by 20; a wide bar's slot of 100 has buttons of 80 with 10 free on
    // either side.
    const float grow = tall ? area.width * kGrowShare : slot * kGrowShare;
    // One white-tinted or coloured disc serves all the dots and rings.
    std::shared_ptr<engine::Sprite> dot = PaletteStripBuilder::DiscSprite(64);

    // The list fills up as the loop runs, and since it is shared, the first button's listener also
    // sees the buttons added after it.
    auto group = std::make_shared<Toggles>();
    for (size_t i = 0; i < kInstruments.size(); ++i) {
        const INSTRUMENT_TYPE type = kInstruments[i];
        const Look look = LookOf(type);
        auto* button = GameObject::Create<RectTransform>(ObjectName(type), &bar);
        // Kept inactive while components are added, so that they wake with their fields set and
        // not half linked.
        button->SetActive(false);
        RectTransform& rect = UiLayout::RectOf(button);
        // The middle of the slot as a share of the bar: with seven buttons the first is at about
        // 0.07. A tall bar counts from the top, hence the 1 - middle, and a wide one from the
        // left.
        const float middle = (static_cast<float>(i) + 0.5f) / count;
        rect.SetAnchorMin(tall ? Vector2{0, 1 - middle} : Vector2{middle, 0});
        rect.SetAnchorMax(rect.anchorMin());
        // The pivot is the side that stays put: a tall bar's button lengthens to the right only, a
        // wide bar's equally to the left and right.
        rect.SetPivot(tall ? Vector2{0, 0.5f} : Vector2{0.5f, 0});
        rect.SetSizeDelta({length, across});
        rect.SetAnchoredPosition({0, 0});

        // Children are drawn in the order they are made, so the frame lies behind the body, and
        // further down the ring behind the dot.
        auto* frame = UiLayout::Stretched("Frame", button, 10);
        AddImage(frame, nullptr, engine::Color::FromRgba(0xFFEB3BFF), false);
        auto* body = UiLayout::Stretched("Body", button, 0);
        const auto icon = icons.find(type);
        // An entry with a null sprite counts as no icon. White leaves an icon's own colours
        // unchanged, and the body is the one image here that takes touches.
        const bool hasIcon = icon != icons.end() && icon->second;
        AddImage(body, hasIcon ? icon->second : nullptr,
                 hasIcon ? engine::Color::White() : engine::Color::FromRgba(look.color), true);
        const float dotSize = std::min(length, across) * 0.45f;
        // Moves the dot's centre in from the edge by three quarters of its size: a dot of 40 sits
        // 30 in, which leaves 10 between its rim and the edge.
        const Vector2 dotAt = tall ? Vector2{-dotSize * 0.75f, 0} : Vector2{0, -dotSize * 0.75f};
        // A light ring under the dot keeps it visible on a page of the dot's own colour.
        auto* ringObject = GameObject::Create<RectTransform>("IndicatorRing", button);
        PlaceIndicator(UiLayout::RectOf(ringObject), tall, dotSize * kRingShare, dotAt);
        AddImage(ringObject, dot, engine::Color::FromRgba(kRingColor), false);
        auto* indicatorObject = GameObject::Create<RectTransform>("Indicator", button);
        PlaceIndicator(UiLayout::RectOf(indicatorObject), tall, dotSize, dotAt);
        engine::Image* dotImage = AddImage(indicatorObject, dot, engine::Color::White(), false);

        auto* toggle = button->AddComponent<engine::Toggle>();
        // The toggle's place in the list must be i, the index by which its listener skips itself.
        group->push_back(toggle);
        JoinGroup(*toggle, group, i);
        auto* controller = button->AddComponent<ChangeBrushOnClickController>();
        controller->lineConfig = line;
        controller->brush = engine::Brushes::Find(look.brush);
        controller->instrumentType = type;
        controller->toGrowInstrumentWhenClicked = grow;
        if (clickSound) {
            button->AddComponent<SoundUI>()->clickSound = clickSound;
        }
        auto* frameController = frame->AddComponent<FrameController>();
        frameController->instrumentType = type;
        // Only the starting instrument's frame begins visible. The controller sits on the frame
        // object, so hiding it leaves the button in place.
        frameController->visibleInStart = type == built.selected;
        frameController->instrument = controller;
        auto* indicator = indicatorObject->AddComponent<InstrumentColorController>();
        indicator->colorImage = dotImage;
        indicator->type = type;
        button->SetActive(true);

        // The three lists run parallel: entry i of each belongs to kInstruments[i].
        built.buttons.push_back(controller);
        built.frames.push_back(frameController);
        built.indicators.push_back(indicator);
    }

    return built;
}

}  // namespace game
