/*
 * Turns item indexes into positions and positions back into items, using what the last Reset
 * stored. Lists of one length multiply; lists with own lengths read running sums. Both searches
 * rely on item points growing with the index, which the minimum length of 1 and the non-negative
 * spacing ensure.
 */
#include "engine/ui/ScrollListLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ScrollListAdapter.h"

namespace engine {

void ScrollListLayout::Reset(const ScrollListParams& params, int count,
                             const ScrollListAdapter* adapter) {
    count_ = std::max(0, count);
    itemSize_ = std::max(1.0f, params.itemSize);
    spacing_ = std::max(0.0f, params.spacing);
    paddingStart_ = std::max(0.0f, params.paddingStart);
    paddingEnd_ = std::max(0.0f, params.paddingEnd);
    sizes_.clear();
    before_.clear();
    if (adapter && adapter->HasItemSizes()) {
        sizes_.reserve(count_);
        before_.reserve(count_ + 1);
        // Summed in double so that rounding does not build up over long lists. Lengths 50 and 80
        // with spacing 10 store 0, 60 and 150.
        double sum = 0;
        before_.push_back(0);
        for (int i = 0; i < count_; ++i) {
            sizes_.push_back(std::max(1.0f, adapter->ItemSize(i)));
            sum += sizes_.back() + spacing_;
            before_.push_back(sum);
        }
    }
}

float ScrollListLayout::ItemStart(int index) const {
    if (before_.empty()) {
        return paddingStart_ + static_cast<float>(index) * (itemSize_ + spacing_);
    }
    return paddingStart_ + static_cast<float>(before_[index]);
}

float ScrollListLayout::ItemSize(int index) const {
    return sizes_.empty() ? itemSize_ : sizes_[index];
}

float ScrollListLayout::contentLength() const {
    // Measured to the last item's end, so no spacing follows it: three items of 100 with spacing
    // 10 take 320.
    float items = count_ == 0 ? 0 : ItemStart(count_ - 1) + ItemSize(count_ - 1) - paddingStart_;
    return paddingStart_ + items + paddingEnd_;
}

int ScrollListLayout::FirstPointAtOrAfter(float position, float itemPoint) const {
    auto reaches = [&](int index) { return ItemPoint(index, itemPoint) >= position; };
    int low = 0;
    int high = count_;
    if (sizes_.empty()) {
        // A guess from the arithmetic, then a step or two to make up for rounding.
        float steps = (position - paddingStart_ - itemPoint * itemSize_) / (itemSize_ + spacing_);
        // Clamped before the cast, so a far position cannot overflow the int. With length 100,
        // spacing 10, no padding and itemPoint 0, position 250 gives 2.27 steps, hence item 3.
        low = static_cast<int>(std::clamp(std::ceil(steps), 0.0f, static_cast<float>(count_)));
        while (low > 0 && reaches(low - 1)) {
            --low;
        }
        while (low < count_ && !reaches(low)) {
            ++low;
        }
        return low;
    }
    // Items below low fall short and those from high on reach the position; low ends at count_
    // when none does.
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (reaches(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

int ScrollListLayout::NearestItem(float position, float itemPoint) const {
    if (count_ == 0) {
        return -1;
    }
    // Past the last point the search gives count_, which is no item, so the last one stands in. A
    // tie goes to the later item.
    int after = std::min(FirstPointAtOrAfter(position, itemPoint), count_ - 1);
    if (after > 0 && position - ItemPoint(after - 1, itemPoint) <
                         std::abs(ItemPoint(after, itemPoint) - position)) {
        return after - 1;
    }
    return after;
}

}  // namespace engine
