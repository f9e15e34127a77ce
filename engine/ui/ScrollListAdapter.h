#pragma once
// What a recycling scroll list asks of the screen that fills it: new views, and a view bound
// to the item it now shows. Items may have their own lengths.

namespace engine {

class ScrollViewHolder;

class ScrollListAdapter {
public:
    virtual ~ScrollListAdapter() = default;

    // A new view with its root under the list's content panel; the list owns the holder from
    // then on. Called only while the list has fewer views than it needs.
    virtual ScrollViewHolder* CreateViewHolder(int itemIndex) = 0;
    // Fills the view for holder.itemIndex, a new item or a recycled view's next one.
    virtual void UpdateViewHolder(ScrollViewHolder& holder) = 0;

    // True when ItemSize gives each item its own length; the list asks it for every item on
    // each reset and keeps the answers.
    virtual bool HasItemSizes() const { return false; }
    virtual float ItemSize(int /*itemIndex*/) const { return 0; }
};

}  // namespace engine
