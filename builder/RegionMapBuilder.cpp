/*
 * Labels the areas between the closed lines, grows them over the line pixels until they meet, and
 * then merges areas until few enough of sufficient size remain. Labels stay as first given: a
 * merge only links one group to another through parent, and the final ids are looked up through
 * Root. The order matters, since borders can be counted only after growing has made the areas
 * touch, and merging picks its partners by those borders.
 */
#include "builder/RegionMapBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "builder/DistanceField.h"

namespace builder {

namespace {

constexpr int32_t kNone = -1;

// One area the closed lines enclose, or several of them once merged.
struct Group {
    // Pixels of the area itself, without the lines and seams it took.
    int64_t size = 0;
    // Index of the first pixel in reading order, line pixels taken while growing included; -1
    // until CountBorders has run.
    int64_t first = -1;
    bool background = false;
    // Cleared once the group is merged into another, which parent then names.
    bool alive = true;
    int32_t parent = kNone;
    // Pixel sides shared with each neighbouring group, by its id. Both groups hold the same count,
    // and Merge must keep it so.
    std::map<int32_t, int64_t> borders;
};

// 4-connected components of the unmarked pixels; marked pixels keep kNone.
std::vector<int32_t> Label(const std::vector<uint8_t>& closed, int width, int height,
                           std::vector<Group>& groups) {
    // An explicit stack replaces recursion, which could run very deep on a large area. Ids are
    // handed out in reading order of each area's first pixel.
    std::vector<int32_t> labels(closed.size(), kNone);
    std::vector<int64_t> stack;
    for (int64_t start = 0; start < int64_t(closed.size()); ++start) {
        if (closed[start] || labels[start] != kNone) {
            continue;
        }
        const auto id = int32_t(groups.size());
        Group group;
        labels[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int64_t at = stack.back();
            stack.pop_back();
            ++group.size;
            const int64_t x = at % width;
            const int64_t y = at / width;
            // -1 stands for a neighbour outside the picture, so that a row's end does not run on
            // into the next row.
            const int64_t neighbours[4] = {x > 0 ? at - 1 : -1, x + 1 < width ? at + 1 : -1,
                                           y > 0 ? at - width : -1,
                                           y + 1 < height ? at + width : -1};
            for (int64_t next : neighbours) {
                if (next >= 0 && labels[next] == kNone && !closed[next]) {
                    // Labelled when pushed, not when popped, so that no pixel enters the stack
                    // twice and size stays exact.
                    labels[next] = id;
                    stack.push_back(next);
                }
            }
        }
        groups.push_back(std::move(group));
    }
    return labels;
}

// Lines and seams take the id of the nearest area by a breadth-first search from all areas at
// once, in reading order, so that two areas meet in the middle of the line or gap between them.
long long Grow(std::vector<int32_t>& labels, int width, int height) {
    // Only area pixels beside a line or seam can grow; reading order keeps the result fixed.
    std::vector<int64_t> frontier;
    for (int64_t at = 0; at < int64_t(labels.size()); ++at) {
        if (labels[at] == kNone) {
            continue;
        }
        const int64_t x = at % width;
        const int64_t y = at / width;
        if ((x > 0 && labels[at - 1] == kNone) || (x + 1 < width && labels[at + 1] == kNone) ||
            (y > 0 && labels[at - width] == kNone) ||
            (y + 1 < height && labels[at + width] == kNone)) {
            frontier.push_back(at);
        }
    }
    long long grown = 0;
    // The vector serves as the queue and gets longer inside the loop, hence the index instead of
    // an iterator. In a row A, three line pixels, B, the outer two go to A and B first, then the
    // middle one to A, which stands earlier in the queue.
    for (size_t head = 0; head < frontier.size(); ++head) {
        const int64_t at = frontier[head];
        const int64_t x = at % width;
        const int64_t y = at / width;
        const int64_t neighbours[4] = {x > 0 ? at - 1 : -1, x + 1 < width ? at + 1 : -1,
                                       y > 0 ? at - width : -1, y + 1 < height ? at + width : -1};
        for (int64_t next : neighbours) {
            if (next >= 0 && labels[next] == kNone) {
                labels[next] = labels[at];
                frontier.push_back(next);
                ++grown;
            }
        }
    }
    return grown;
}

// Needs the labels after Grow. The picture is connected, so by then either every pixel has a label
// or none has, and a labelled pixel's neighbours can be used as indices without a test.
void CountBorders(const std::vector<int32_t>& labels, int width, int height,
                  std::vector<Group>& groups) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int64_t at = int64_t(y) * width + x;
            const int32_t id = labels[at];
            if (id == kNone) {
                continue;
            }
            if (groups[id].first < 0) {
                groups[id].first = at;
            }
            // Only the right and lower neighbours are looked at, so each shared side is counted
            // once and entered for both groups.
            if (x + 1 < width && labels[at + 1] != id) {
                ++groups[id].borders[labels[at + 1]];
                ++groups[labels[at + 1]].borders[id];
            }
            if (y + 1 < height && labels[at + width] != id) {
                ++groups[id].borders[labels[at + width]];
                ++groups[labels[at + width]].borders[id];
            }
        }
    }
}

// Joins groups while keeping their borders, sizes and first pixels up to date. It works on the
// caller's vector, which must outlive it and must not change in length meanwhile.
class Merger {
public:
    explicit Merger(std::vector<Group>& groups) : groups_(groups) {}

    // The neighbour sharing the longest border, the lower id on a tie; kNone when there is
    // none.
    int32_t BestNeighbour(int32_t id) const {
        int32_t best = kNone;
        int64_t longest = 0;
        for (const auto& [other, length] : groups_[id].borders) {
            // The map runs in ascending id order and only a strictly longer border wins, which
            // gives a tie to the lower id.
            if (length > longest) {
                best = other;
                longest = length;
            }
        }
        return best;
    }

    // Both groups must be alive and different; they need not touch, which JoinBackground makes use
    // of. If from shares 5 sides with a third group and into shares 2 with it, into ends up with
    // 7, and the third group's own entry follows.
    void Merge(int32_t from, int32_t into) {
        Group& source = groups_[from];
        Group& target = groups_[into];
        for (const auto& [other, length] : source.borders) {
            if (other == into) {
                continue;
            }
            target.borders[other] += length;
            groups_[other].borders[into] += length;
            groups_[other].borders.erase(from);
        }
        target.borders.erase(from);
        target.size += source.size;
        target.first = std::min(target.first, source.first);
        source.borders.clear();
        source.alive = false;
        source.parent = into;
    }

    // Merges the smallest group while shouldGo says it should go, into its best neighbour.
    template <typename ShouldGo>
    void MergeSmallest(ShouldGo shouldGo) {
        // Ordered by size and then id, so the smallest group comes first and equal sizes have a
        // fixed order. The background is left out: it can take groups in but is not merged away.
        std::set<std::pair<int64_t, int32_t>> queue;
        for (int32_t id = 0; id < int32_t(groups_.size()); ++id) {
            if (groups_[id].alive && !groups_[id].background) {
                queue.insert({groups_[id].size, id});
            }
        }
        while (!queue.empty()) {
            const auto [size, id] = *queue.begin();
            queue.erase(queue.begin());
            // The group just taken out still counts as remaining, hence the + 1. A group that
            // stays is not queued again.
            const int32_t into =
                shouldGo(groups_[id], queue.size() + 1) ? BestNeighbour(id) : kNone;
            if (into == kNone) {
                continue;
            }
            // The key contains the size, so the entry has to go before Merge changes it and come
            // back with the new size. The background has no entry and gets none.
            const bool queued = queue.erase({groups_[into].size, into}) > 0;
            Merge(id, into);
            if (queued) {
                queue.insert({groups_[into].size, into});
            }
        }
    }

private:
    std::vector<Group>& groups_;
};

// Follows the parents to the surviving group, then points every group on the way straight at it.
// With 7 merged into 4 and 4 into 2, the answer is 2 and 7 now links to 2 directly.
int32_t Root(std::vector<Group>& groups, int32_t id) {
    int32_t root = id;
    while (groups[root].parent != kNone) {
        root = groups[root].parent;
    }
    while (groups[id].parent != kNone) {
        const int32_t next = groups[id].parent;
        groups[id].parent = root;
        id = next;
    }
    return root;
}

// Every area that reaches the picture's edge is the one background around the figure.
int32_t JoinBackground(const std::vector<int32_t>& labels, int width, int height,
                       std::vector<Group>& groups, Merger& merger) {
    std::vector<bool> touchesEdge(groups.size(), false);
    for (int x = 0; x < width; ++x) {
        for (int64_t at : {int64_t(x), int64_t(height - 1) * width + x}) {
            if (labels[at] != kNone) {
                touchesEdge[labels[at]] = true;
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int64_t at : {int64_t(y) * width, int64_t(y) * width + width - 1}) {
            if (labels[at] != kNone) {
                touchesEdge[labels[at]] = true;
            }
        }
    }
    // The lowest id touching the edge becomes the background and takes in the others, whether or
    // not they border it. kNone is left only when the picture has no area at all.
    int32_t background = kNone;
    for (int32_t id = 0; id < int32_t(groups.size()); ++id) {
        if (!touchesEdge[id]) {
            continue;
        }
        if (background == kNone) {
            background = id;
            groups[id].background = true;
        } else {
            merger.Merge(id, background);
        }
    }
    return background;
}

}  // namespace

// Reads four bytes a pixel without checking, so callers verify the picture's size and channels
// first. Coverage equal to the threshold is not yet line.
std::vector<uint8_t> RegionMapBuilder::LineMask(const engine::DecodedImage& line,
                                                const RegionMapOptions& options) {
    std::vector<uint8_t> mask(size_t(line.width) * line.height);
    for (size_t i = 0; i < mask.size(); ++i) {
        mask[i] = line.pixels[i * 4 + 3] > options.lineThreshold ? 1 : 0;
    }
    return mask;
}

std::optional<RegionMap> RegionMapBuilder::Build(const engine::DecodedImage& line,
                                                 const RegionMapOptions& options,
                                                 std::string& error) {
    const int width = line.width;
    const int height = line.height;
    const size_t count = size_t(width) * height;
    if (width <= 0 || height <= 0 || line.channels != 4 || line.pixels.size() != count * 4) {
        error = "the line picture is not an RGBA picture of its size";
        return std::nullopt;
    }

    // Areas are what the lines enclose once the gaps up to gapWidth are closed; the closing
    // only separates areas and is never drawn.
    const std::vector<uint8_t> closed =
        DistanceField::Close(LineMask(line, options), width, height, (options.gapWidth + 1) / 2);
    std::vector<Group> groups;
    std::vector<int32_t> labels = Label(closed, width, height, groups);
    RegionMap map;
    map.reassignedPixels = Grow(labels, width, height);
    CountBorders(labels, width, height, groups);

    Merger merger(groups);
    const int32_t background = JoinBackground(labels, width, height, groups, merger);
    // A fraction of 0.0005 of a 1000 x 1000 picture asks for 500 pixels. Size leaves out the line
    // pixels an area has grown over.
    const int64_t minPixels = std::max<int64_t>(1, std::llround(options.minRegionFraction * count));
    merger.MergeSmallest([&](const Group& group, size_t) { return group.size < minPixels; });
    // Runs after the small areas are gone. With a limit of 3 and 5 regions queued, two merges
    // follow and the last three stay; the background is not part of that count.
    merger.MergeSmallest(
        [&](const Group&, size_t remaining) { return remaining > size_t(options.maxRegions); });

    // Ids follow the regions' first pixels in reading order, so equal input gives equal bytes.
    std::vector<int32_t> order;
    for (int32_t id = 0; id < int32_t(groups.size()); ++id) {
        if (groups[id].alive && !groups[id].background) {
            order.push_back(id);
        }
    }
    // No two regions share a first pixel, so the order has no ties.
    std::sort(order.begin(), order.end(),
              [&](int32_t a, int32_t b) { return groups[a].first < groups[b].first; });
    std::vector<int32_t> finalId(groups.size(), 0);
    for (size_t i = 0; i < order.size(); ++i) {
        finalId[order[i]] = int32_t(i + 1);
    }
    if (background != kNone) {
        finalId[background] = 0;
    }

    map.regionCount = int(order.size()) + 1;
    map.image.width = width;
    map.image.height = height;
    map.image.channels = 1;
    map.image.pixels.resize(count);
    // Resolved once for each group, so the pixel loop needs a single lookup. A byte holds the id,
    // which requires maxRegions to be at most 255.
    std::vector<uint8_t> idOf(groups.size());
    for (int32_t id = 0; id < int32_t(groups.size()); ++id) {
        idOf[id] = uint8_t(finalId[Root(groups, id)]);
    }
    for (size_t at = 0; at < count; ++at) {
        // A picture that is all line has no area to grow from: it is background.
        map.image.pixels[at] = labels[at] == kNone ? 0 : idOf[labels[at]];
    }
    return map;
}

}  // namespace builder
