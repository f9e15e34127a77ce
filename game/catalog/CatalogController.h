#pragma once
// The catalog scene's controller: the carousel of books, one item per book filling the view,
// each with a grid of page cells. Follows the book in the middle, moves between books on the
// arrows, and opens the tapped page.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollList.h"
#include "game/catalog/CatalogAdapter.h"
#include "game/catalog/CatalogParams.h"
#include "game/catalog/CatalogViewHolder.h"
#include "game/events/AnimationEvent.h"

namespace game {

class CatalogController : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IBeginDragHandler {
public:
    // The helper rests beside the lowest row's first page, its own size away.
    static constexpr float kHelperHalfSize = 80;
    static constexpr float kHelperGap = 16;

    // Set with the scene, before the object wakes; the list is the adapter's.
    engine::Ref<engine::Canvas> canvas;
    std::shared_ptr<engine::AudioClip> tapSound;
    engine::Ref<CatalogAdapter> catalogAdapter;

    int32_t currIndexToScroll = 0;
    int32_t lastVhIndex = -1;
    int32_t actualItemsCount = 0;
    bool drag = false;
    bool clickedOnPicture = false;
    bool firstLoadCatalog = true;
    bool canClickArrowButtons = false;
    bool returnButtonClicked = false;

    void NextTheme();
    void PrevTheme();
    AnimatorList GetCurrentViewHolderAnimators() const;
    void InitScroll(const int32_t& currBookIndex);
    void SetBooksData();
    void InitContent(int32_t currBookIndex);
    // The item in the middle of the view; null before the list is ready.
    CatalogViewHolder* ActiveViewHolder() const;
    // Where the helper rests once the catalog has shown itself.
    engine::Vector2 HelperPosition() const;

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnBeginDrag(engine::PointerEventData& event) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::ScrollList* List() const;
    CatalogParams* Params() const;
    void OnListInitialized();
    void JumpTo(int32_t index);
    void HandleTap(engine::Vector2 screenPos);
    void OnRefresh();
    void OnFreeze();
    void OnUnfreeze();
    void OnReturnButtonClicked() { returnButtonClicked = true; }
    void OnCatalogShown();
    static void SetContentShown(CatalogViewHolder& holder, bool shown);

    int initializedListener_ = 0;
    // The book in the middle as last seen; the list is gone by the time the scene is.
    std::string activeBookKey_;
};

}  // namespace game
