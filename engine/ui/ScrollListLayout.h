#pragma once
// Where the items of a scrolling list lie along its axis, counted from the content's start
// edge. Items of one length are pure arithmetic; items of their own lengths keep running sums,
// built on each reset, so every query stays cheap however many items there are.

#include <vector>

#include "engine/ui/ScrollListParams.h"

namespace engine {

class ScrollListAdapter;

class ScrollListLayout {
public:
    // Item lengths below 1 count as 1, and spacing and paddings below 0 as 0, so that items
    // never pile up on one spot.
    void Reset(const ScrollListParams& params, int count, const ScrollListAdapter* adapter);

    int count() const { return count_; }
    float ItemStart(int index) const;
    float ItemSize(int index) const;
    // Where the point of an item lies, as a fraction of its length (0 = start edge, 1 = end).
    float ItemPoint(int index, float itemPoint) const {
        return ItemStart(index) + itemPoint * ItemSize(index);
    }
    float contentLength() const;

    // The first item whose point lies at or after the position; count() when none does.
    int FirstPointAtOrAfter(float position, float itemPoint) const;
    // The item whose point lies nearest the position; -1 without items.
    int NearestItem(float position, float itemPoint) const;

private:
    int count_ = 0;
    float itemSize_ = 1;
    float spacing_ = 0;
    float paddingStart_ = 0;
    float paddingEnd_ = 0;
    // With lengths of their own: each item's length, and the sum of the lengths and spacings
    // before each item (count + 1 entries).
    std::vector<float> sizes_;
    std::vector<double> before_;
};

}  // namespace engine
