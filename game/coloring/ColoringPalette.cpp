/*
 * Keeps the painting colour in step with the item in the middle of a scrolling strip. Update
 * compares that item with selectedIndex_ each frame and, on a change, remembers it for the
 * instrument and broadcasts it; taps and instrument changes only scroll or refill the list and
 * leave the broadcast to that check. When the list reports a refresh, the strip goes to the
 * remembered item and selectedIndex_ is reset. Statistics take another path: they are recorded
 * from a tap's scroll callback or when snapping stops, not on each change of colour.
 */
#include "game/coloring/ColoringPalette.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/coloring/InstrumentColorView.h"
#include "game/core/EnumExtensions.h"
#include "game/core/Messenger.h"
#include "game/events/ColorsEvent.h"
#include "game/events/PaletteEvents.h"
#include "game/events/ToolsEvents.h"
#include "game/stats/StatInfoController.h"

namespace game {

namespace {

using ToolsHandler = Messenger<INSTRUMENT_TYPE>::Handler;
using NoArgHandler = Messenger<>::Handler;

// Near the last items the list jumps to its end, near the first ones to its start.
constexpr int kEndMargin = 5;
constexpr int kStartMargin = 4;

// Empty for a type outside the seven listed, for which RecordColorChoice then records nothing.
std::optional<USER_STAT_ACTION> ColorAction(INSTRUMENT_TYPE type) {
    switch (type) {
        case INSTRUMENT_TYPE::PENCIL:
            return USER_STAT_ACTION::CHANGE_PENCIL_COLOR;
        case INSTRUMENT_TYPE::MARKER:
            return USER_STAT_ACTION::CHANGE_MARKER_COLOR;
        case INSTRUMENT_TYPE::SPRAY:
            return USER_STAT_ACTION::CHANGE_SPRAY_COLOR;
        case INSTRUMENT_TYPE::PAINTBRUSH:
            return USER_STAT_ACTION::CHANGE_BRUSH_COLOR;
        case INSTRUMENT_TYPE::FILL:
            return USER_STAT_ACTION::CHANGE_FILLING_COLOR;
        case INSTRUMENT_TYPE::WALLPAPER:
            return USER_STAT_ACTION::CHANGE_WALLPAPERS_COLOR;
        case INSTRUMENT_TYPE::SPARKLES:
            return USER_STAT_ACTION::CHANGE_TINSEL_COLOR;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The pointer leads into the adapter and is good only while the adapter lives, so fetch it anew
// for each use instead of storing it.
PalleteParams* ColoringPalette::paletteParams() const {
    PaletteAdapter* adapter = paletteAdapter.Get();
    return adapter ? &adapter->Parameters : nullptr;
}

engine::ScrollList* ColoringPalette::list() const {
    return GetComponent<engine::ScrollList>();
}

// The test for the end comes first and wins in a short list. With 20 items, indexes 16 to 19 give
// the end, 0 to 4 the start and the rest no jump; with 6 items, index 2 is already above 6 - 5 = 1
// and gives the end.
std::optional<float> ColoringPalette::EndJumpFor(int itemIndex, int count) {
    if (itemIndex > count - kEndMargin) {
        return 0.0f;
    }
    if (itemIndex <= kStartMargin) {
        return 1.0f;
    }
    return std::nullopt;
}

void ColoringPalette::Awake() {
    if (!paletteAdapter) {
        paletteAdapter = GetComponent<PaletteAdapter>();
    }
    if (!canvas) {
        if (engine::GameObject* found = engine::GameObject::Find("Canvas")) {
            canvas = found->GetComponent<engine::Canvas>();
        }
    }
    PalleteParams* params = paletteParams();
    engine::ScrollList* scrollList = list();
    // OnListInitialized and OnItemsRefreshed use the parameters without a check. They rely on this
    // return, which keeps their listeners from being added when the adapter or the list is absent.
    if (!params || !scrollList) {
        engine::Log::Error("ColoringPalette needs a ScrollList and a PaletteAdapter on " +
                           gameObject()->name());
        return;
    }
    // The start instrument is chosen before the list's listeners are added, so that the first item
    // count is already asked for its palette.
    currentInstrument_ = startIntrumentType;
    params->SwicthPalette(currentInstrument_);
    initializedListener_ = scrollList->initializedEvent().Add([this] { OnListInitialized(); });
    refreshedListener_ = scrollList->itemsRefreshedEvent().Add(
        [this](int previousCount, int count) { OnItemsRefreshed(previousCount, count); });
    snapEndedListener_ = scrollList->snappingEndedEvent().Add([this] { OnSnappingStopped(); });
    snapCancelledListener_ =
        scrollList->snappingCancelledEvent().Add([this] { OnSnappingStopped(); });
    Messenger<INSTRUMENT_TYPE>::AddListener(
        TOOLS_EVENTS::TOOLS_CLICKED, ToolsHandler::Bind(this, &ColoringPalette::OnToolsClicked),
        gameObject());
    Messenger<>::AddListener(PALETTE_EVENTS::REFRESH,
                             NoArgHandler::Bind(this, &ColoringPalette::OnPaletteRefresh),
                             gameObject());
}

void ColoringPalette::OnDestroy() {
    if (engine::ScrollList* scrollList = list()) {
        // The list's callbacks capture a plain this; left registered, they would let the list call
        // into a destroyed component.
        scrollList->initializedEvent().Remove(initializedListener_);
        scrollList->itemsRefreshedEvent().Remove(refreshedListener_);
        scrollList->snappingEndedEvent().Remove(snapEndedListener_);
        scrollList->snappingCancelledEvent().Remove(snapCancelledListener_);
    }
}

void ColoringPalette::Update() {
    engine::ScrollList* scrollList = list();
    if (!scrollList || !scrollList->initialized()) {
        return;
    }
    PaletteViewHolder* middle = MiddleView();
    if (!middle || middle->itemIndex == selectedIndex_) {
        return;
    }
    selectedView_ = middle;
    selectedIndex_ = middle->itemIndex;
    // Written for items that merely pass the middle during a scroll as well, so an instrument
    // returns to whichever item was there last.
    lastClickedInstrumentsIndexesCache[currentInstrument_] = selectedIndex_;
    BroadcastSelected();
}

PaletteViewHolder* ColoringPalette::MiddleView() const {
    engine::ScrollList* scrollList = list();
    if (!scrollList) {
        return nullptr;
    }
    float distance = 0;
    engine::ScrollViewHolder* closest = scrollList->GetViewsHolderClosestToViewportPoint(
        canvas.Get(), nullptr, {0.5f, 0.5f}, 0.5f, distance);
    // A distance still at the float maximum is treated as no view found, so callers get null and
    // must check for it.
    if (!closest || distance == std::numeric_limits<float>::max()) {
        return nullptr;
    }
    return dynamic_cast<PaletteViewHolder*>(closest);
}

// Needs selectedView_ to be set, which Update does just before the call. Only the field that suits
// the instrument is filled; the other keeps its default.
void ColoringPalette::BroadcastSelected() const {
    InstrumentColorView view;
    view.type = currentInstrument_;
    if (InstrumentTypeExtension::IsTextureInstrument(currentInstrument_)) {
        view.texture = selectedView_->tileTexture;
    } else {
        view.color = selectedView_->color;
    }
    Messenger<InstrumentColorView>::Broadcast(COLORS_EVENT::COLORS_CHANGED, view);
}

void ColoringPalette::OnListInitialized() {
    engine::ScrollList* scrollList = list();
    const int count = paletteParams()->CountElements();
    scrollList->SetItemsCount(count);
    // The strip opens at its middle, index 10 of 20 items. An empty palette has nothing to scroll
    // to.
    if (count > 0) {
        scrollList->ScrollTo(count / 2, 0.5f, 0.5f);
    }
    selectedView_ = MiddleView();
}

void ColoringPalette::OnItemsRefreshed(int /*previousCount*/, int /*count*/) {
    ScrollToRememberedItem();
    // No item has this index, so the next Update that finds a middle item broadcasts it. Without
    // the reset, switching to an instrument whose item has the same index would leave the canvas
    // with the former colour.
    selectedIndex_ = -1;
}

void ColoringPalette::ScrollToRememberedItem() {
    engine::ScrollList* scrollList = list();
    const int count = paletteParams()->CountElements();
    if (!scrollList->initialized() || count <= 0) {
        return;
    }
    const auto remembered = lastClickedInstrumentsIndexesCache.find(currentInstrument_);
    // The palette's start index counts only until the instrument has an item of its own in the
    // cache.
    int index = remembered != lastClickedInstrumentsIndexesCache.end()
                    ? remembered->second
                    : paletteParams()->GetStartColorIndex();
    // A start index authored beyond a short palette, or a palette that shrank, still lands on
    // an item.
    index = std::clamp(index, 0, count - 1);
    if (const std::optional<float> jump = EndJumpFor(index, count)) {
        scrollList->SetNormalizedPosition(*jump);
    }
    // Runs after a jump too, since the jump only reaches an end of the strip and not the item
    // itself.
    scrollList->ScrollTo(index, 0.5f, 0.5f);
}

void ColoringPalette::OnToolsClicked(const INSTRUMENT_TYPE& type) {
    engine::ScrollList* scrollList = list();
    if (!scrollList || !paletteParams()) {
        return;
    }
    // Stops the strip even when the current instrument is tapped again; only the refill is skipped
    // in that case.
    scrollList->StopMovement();
    if (type == currentInstrument_) {
        return;
    }
    // Must change before the list is refilled, because the refresh handler looks up the remembered
    // item by this field and would otherwise scroll to the former instrument's item.
    currentInstrument_ = type;
    paletteParams()->SwicthPalette(type);
    scrollList->SetItemsCount(paletteParams()->CountElements());
}

// The instrument's items are taken anew, so the strip shows the new palette and the canvas
// hears the colour now in the middle.
void ColoringPalette::OnPaletteRefresh() {
    engine::ScrollList* scrollList = list();
    PalleteParams* params = paletteParams();
    if (!scrollList || !params) {
        return;
    }
    params->SwicthPalette(currentInstrument_);
    scrollList->SetItemsCount(params->CountElements());
}

void ColoringPalette::OnPointerDown(engine::PointerEventData& /*event*/) {
    // Marks a press that has not become a drag: OnBeginDrag clears it, and OnPointerUp looks for a
    // tapped item only while it is set.
    click = true;
    engine::ScrollList* scrollList = list();
    if (scrollList && !scrollList->dragEnabled()) {
        paletteParams()->UnFreezeScroll();
    }
}

void ColoringPalette::OnBeginDrag(engine::PointerEventData& /*event*/) {
    click = false;
}

void ColoringPalette::OnPointerUp(engine::PointerEventData& event) {
    if (!click) {
        return;
    }
    click = false;
    engine::ScrollList* scrollList = list();
    if (!scrollList) {
        return;
    }
    // The loop counts visible views, not items, so the item's own index has to be read from the
    // holder.
    for (int visible = 0; visible < scrollList->visibleItemsCount(); ++visible) {
        auto* holder = dynamic_cast<PaletteViewHolder*>(scrollList->GetItemViewsHolder(visible));
        auto* rect =
            holder ? dynamic_cast<engine::RectTransform*>(&holder->root->transform()) : nullptr;
        if (!rect || !rect->WorldRect().Contains(event.position)) {
            continue;
        }
        if (SoundUI* sound = holder->soundUI.Get()) {
            sound->PlaySoundClick();
        }
        // Copied now because the instrument may change, or the view may show another item, before
        // the scroll ends. The statistics then still describe what was tapped.
        const INSTRUMENT_TYPE type = currentInstrument_;
        const int itemIndex = holder->itemIndex;
        scrollList->SmoothScrollTo(itemIndex, kTapScrollSeconds, 0.5f, 0.5f, nullptr,
                                   [type, itemIndex] { RecordColorChoice(type, itemIndex); });
        return;
    }
}

// Snapping reports through the list, whose views near the ends are not laid out around a fixed
// middle position, so the middle item is asked for by place.
void ColoringPalette::OnSnappingStopped() {
    if (PaletteViewHolder* middle = MiddleView()) {
        RecordColorChoice(currentInstrument_, middle->itemIndex);
    }
}

// Static, with everything it needs passed in, so the scroll callback holds no pointer to the
// palette. The event's label joins the instrument's name and the item index, counted from zero, so
// the eighth item ends in "_7".
void ColoringPalette::RecordColorChoice(INSTRUMENT_TYPE type, int itemIndex) {
    StatInfoController* stats = StatInfoController::Instance;
    const std::optional<USER_STAT_ACTION> action = ColorAction(type);
    if (!stats || !action) {
        return;
    }
    stats->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::CHANGED_TOOL_SETTINGS,
                             {EnumExtensions::GetName(type) + "_" + std::to_string(itemIndex)});
    stats->AddUserAction(*action);
}

}  // namespace game
