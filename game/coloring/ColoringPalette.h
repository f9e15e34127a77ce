#pragma once
// The palette strip: whatever item comes to the middle, by a swipe or by a tap that scrolls it
// there, becomes the colour (or texture) of the current instrument, and each instrument comes
// back to its own last item while the scene lives.

#include <map>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "game/coloring/InstrumentTypeExtension.h"
#include "game/coloring/PaletteAdapter.h"
#include "game/coloring/PaletteViewHolder.h"

namespace game {

// Sits on the list's object next to the list and its adapter, and hears the same pointer
// events as the list.
class ColoringPalette : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IBeginDragHandler,
                        public engine::IPointerUpHandler {
public:
    static constexpr float kTapScrollSeconds = 0.5f;

    INSTRUMENT_TYPE startIntrumentType = INSTRUMENT_TYPE::PENCIL;
    // Taken from the object when not set before it wakes.
    engine::Ref<PaletteAdapter> paletteAdapter;
    std::map<INSTRUMENT_TYPE, int> lastClickedInstrumentsIndexesCache;
    bool click = false;
    engine::Ref<engine::Canvas> canvas;

    // Null while the adapter is missing.
    PalleteParams* paletteParams() const;
    // The instrument whose items the strip shows, also while the palette data lacks it.
    INSTRUMENT_TYPE currentInstrument() const { return currentInstrument_; }
    // Item index of the middle item; -1 after each refresh of the items.
    int selectedIndex() const { return selectedIndex_; }
    PaletteViewHolder* selectedView() const { return selectedView_; }

    // Near an end the list first jumps to it (0 for the end, 1 for the start) before an item
    // is centred, as the list's views are laid out from there.
    static std::optional<float> EndJumpFor(int itemIndex, int count);

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::ScrollList* list() const;
    // The view nearest the middle of the strip, or null.
    PaletteViewHolder* MiddleView() const;
    void OnListInitialized();
    void OnItemsRefreshed(int previousCount, int count);
    void OnSnappingStopped();
    void OnToolsClicked(const INSTRUMENT_TYPE& type);
    void OnPaletteRefresh();
    void ScrollToRememberedItem();
    void BroadcastSelected() const;
    static void RecordColorChoice(INSTRUMENT_TYPE type, int itemIndex);

    INSTRUMENT_TYPE currentInstrument_ = INSTRUMENT_TYPE::UNKNOWN;
    int selectedIndex_ = -1;
    PaletteViewHolder* selectedView_ = nullptr;
    int initializedListener_ = 0;
    int refreshedListener_ = 0;
    int snapEndedListener_ = 0;
    int snapCancelledListener_ = 0;
};

}  // namespace game
