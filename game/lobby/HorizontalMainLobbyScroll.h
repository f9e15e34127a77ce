#pragma once
// The lobby carousel: the item in its middle is the selected book, whose figure jumps and whose
// title is shown; a tap on it opens the book, a tap on a side item brings that one to the
// middle. Lives on the list's object and hears the list's pointer events beside it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/lobby/MainLobbyScrollAdapter.h"

namespace game {

class MainLobbyScrollViewHolder;
class MenuItemController;

class HorizontalMainLobbyScroll : public engine::Component,
                                  public engine::IPointerDownHandler,
                                  public engine::IPointerClickHandler,
                                  public engine::IBeginDragHandler,
                                  public engine::IDragHandler,
                                  public engine::IEndDragHandler {
public:
    static constexpr float kScrollToItemSeconds = 0.5f;
    static constexpr float kHelperOffset = 60;

    // Set with the scene, before the object wakes.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<MainLobbyScrollAdapter> adapter;

    bool isClick = false;
    bool isFreezed = false;
    // Set by the first opening, so a book is opened at most once per lobby visit.
    bool bookClicked = false;
    bool firstInit = true;
    bool isDrag = false;
    bool firstSelectCatalog = true;
    int32_t lastItemIndex = -1;

    void FreezeScroll();
    void UnFreezeScroll();
    // Called by the title on a tap.
    void OnTitleClick();
    void ScrollToItemWithKey(const std::string& bookKey);

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData& event) override;
    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::ScrollList* list() const;
    MainLobbyScrollParams* params() const;
    // The view nearest the carousel's middle, or null.
    MainLobbyScrollViewHolder* MiddleView() const;
    void SelectMiddleItem();
    void ChangeTitle(const std::string& bookKey) const;
    void OpenBook(MenuItemController& item, const std::string& bookKey);
    void RefreshItems();
    void OnListInitialized();
    void OnItemsRefreshed(int previousCount, int count);
    void OnLobbyShown();
    void PlaceHelper() const;

    int initializedListener_ = 0;
    int refreshedListener_ = 0;
};

}  // namespace game
