#pragma once
// One item view of a recycling scroll list: the object that shows an item and the index of the
// item it shows now. Screens derive their own holders that keep the parts they fill in.

namespace engine {

class GameObject;

class ScrollViewHolder {
public:
    virtual ~ScrollViewHolder() = default;

    // Made by the adapter under the list's content panel; the list places it and moves it from
    // item to item, and never destroys it while the list lives.
    GameObject* root = nullptr;
    // Set by the list before it asks the adapter to bind the view; -1 before the first binding.
    int itemIndex = -1;
};

}  // namespace engine
