#include "builder/RegionMapBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace builder {

namespace {

constexpr uint32_t kLineKey = 0xFFFFFFFEu;
constexpr uint32_t kTransparentKey = 0xFFFFFFFFu;
constexpr int32_t kNone = -1;

// A connected area of one quantised colour, or several of them once merged.
struct Group {
    int64_t size = 0;
    // Pixels two steps from every edge of the group; antialias seams have next to none.
    int64_t core = 0;
    int64_t first = 0;
    bool background = false;
    bool alive = true;
    // Merged into a line: its pixels go to the nearest region like line pixels do.
    bool dropped = false;
    int32_t parent = kNone;
    std::map<int32_t, int64_t> borders;
};

// Antialiasing between two shapes blends their colours; four bits a channel keep the art's
// colours apart while most blends fall into one of them.
std::vector<uint32_t> Quantise(const engine::DecodedImage& color, const engine::DecodedImage& line,
                               const RegionMapOptions& options) {
    const size_t count = size_t(color.width) * color.height;
    std::vector<uint32_t> keys(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* c = &color.pixels[i * 4];
        if (line.pixels[i * 4 + 3] > options.lineThreshold) {
            keys[i] = kLineKey;
        } else if (c[3] < options.colorThreshold) {
            keys[i] = kTransparentKey;
        } else {
            keys[i] = (uint32_t(c[0] >> 4) << 8) | (uint32_t(c[1] >> 4) << 4) | (c[2] >> 4);
        }
    }
    return keys;
}

// 4-connected components of equal key; line pixels keep kNone.
std::vector<int32_t> Label(const std::vector<uint32_t>& keys, int width, int height,
                           std::vector<Group>& groups, std::vector<uint32_t>& groupKeys) {
    std::vector<int32_t> labels(keys.size(), kNone);
    std::vector<int64_t> stack;
    for (int64_t start = 0; start < int64_t(keys.size()); ++start) {
        if (keys[start] == kLineKey || labels[start] != kNone) {
            continue;
        }
        const auto id = int32_t(groups.size());
        Group group;
        group.first = start;
        const uint32_t key = keys[start];
        labels[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int64_t at = stack.back();
            stack.pop_back();
            ++group.size;
            const int64_t x = at % width;
            const int64_t y = at / width;
            const int64_t neighbours[4] = {x > 0 ? at - 1 : -1, x + 1 < width ? at + 1 : -1,
                                           y > 0 ? at - width : -1,
                                           y + 1 < height ? at + width : -1};
            for (int64_t next : neighbours) {
                if (next >= 0 && labels[next] == kNone && keys[next] == key) {
                    labels[next] = id;
                    stack.push_back(next);
                }
            }
        }
        groups.push_back(std::move(group));
        groupKeys.push_back(key);
    }
    return labels;
}

void CountCoresAndBorders(const std::vector<int32_t>& labels, int width, int height,
                          std::vector<Group>& groups) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int64_t at = int64_t(y) * width + x;
            const int32_t id = labels[at];
            if (id == kNone) {
                continue;
            }
            if (x + 1 < width && labels[at + 1] != kNone && labels[at + 1] != id) {
                ++groups[id].borders[labels[at + 1]];
                ++groups[labels[at + 1]].borders[id];
            }
            if (y + 1 < height && labels[at + width] != kNone && labels[at + width] != id) {
                ++groups[id].borders[labels[at + width]];
                ++groups[labels[at + width]].borders[id];
            }
            bool core = x >= 2 && y >= 2 && x + 2 < width && y + 2 < height;
            for (int d = 1; core && d <= 2; ++d) {
                core = labels[at - d] == id && labels[at + d] == id &&
                       labels[at - int64_t(d) * width] == id &&
                       labels[at + int64_t(d) * width] == id;
            }
            if (core) {
                ++groups[id].core;
            }
        }
    }
}

class Merger {
public:
    Merger(std::vector<Group>& groups, int64_t minPixels)
        : groups_(groups), minPixels_(minPixels) {}

    bool IsTiny(const Group& group) const {
        return !group.background && (group.size < minPixels_ || group.core * 4 < minPixels_);
    }

    // The neighbour sharing the longest border, the lower id on a tie; kNone when only lines
    // surround the group.
    int32_t BestNeighbour(int32_t id) const {
        int32_t best = kNone;
        int64_t longest = 0;
        for (const auto& [other, length] : groups_[id].borders) {
            if (length > longest) {
                best = other;
                longest = length;
            }
        }
        return best;
    }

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
        target.core += source.core;
        target.first = std::min(target.first, source.first);
        source.borders.clear();
        source.alive = false;
        source.parent = into;
    }

    void Drop(int32_t id) {
        for (const auto& [other, length] : groups_[id].borders) {
            groups_[other].borders.erase(id);
        }
        groups_[id].borders.clear();
        groups_[id].alive = false;
        groups_[id].dropped = true;
    }

    // Merges the smallest group while shouldGo says it should go, into its best
    // neighbour, or drops it when it has none.
    template <typename ShouldGo>
    void MergeSmallest(ShouldGo shouldGo) {
        std::set<std::pair<int64_t, int32_t>> queue;
        for (int32_t id = 0; id < int32_t(groups_.size()); ++id) {
            if (groups_[id].alive && !groups_[id].background) {
                queue.insert({groups_[id].size, id});
            }
        }
        while (!queue.empty()) {
            const auto [size, id] = *queue.begin();
            if (!shouldGo(groups_[id], queue.size())) {
                queue.erase(queue.begin());
                continue;
            }
            queue.erase(queue.begin());
            const int32_t into = BestNeighbour(id);
            if (into == kNone) {
                Drop(id);
                continue;
            }
            const bool queued = queue.erase({groups_[into].size, into}) > 0;
            Merge(id, into);
            if (queued) {
                queue.insert({groups_[into].size, into});
            }
        }
    }

private:
    std::vector<Group>& groups_;
    const int64_t minPixels_;
};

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

}  // namespace

std::optional<RegionMap> RegionMapBuilder::Build(const engine::DecodedImage& color,
                                                 const engine::DecodedImage& line,
                                                 const RegionMapOptions& options,
                                                 std::string& error) {
    const int width = color.width;
    const int height = color.height;
    const size_t count = size_t(width) * height;
    if (width <= 0 || height <= 0 || color.channels != 4 || line.channels != 4 ||
        line.width != width || line.height != height || color.pixels.size() != count * 4 ||
        line.pixels.size() != count * 4) {
        error = "the colour and line pictures are not RGBA pictures of one size";
        return std::nullopt;
    }

    std::vector<Group> groups;
    std::vector<uint32_t> groupKeys;
    const std::vector<int32_t> labels =
        Label(Quantise(color, line, options), width, height, groups, groupKeys);
    CountCoresAndBorders(labels, width, height, groups);

    // Every transparent area that reaches the edge is the one background around the figure.
    Merger merger(groups, std::max<int64_t>(1, std::llround(options.minRegionFraction * count)));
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
    int32_t background = kNone;
    for (int32_t id = 0; id < int32_t(groups.size()); ++id) {
        if (!touchesEdge[id] || groupKeys[id] != kTransparentKey) {
            continue;
        }
        if (background == kNone) {
            background = id;
            groups[id].background = true;
        } else {
            merger.Merge(id, background);
        }
    }

    merger.MergeSmallest([&](const Group& group, size_t) { return merger.IsTiny(group); });
    merger.MergeSmallest(
        [&](const Group&, size_t remaining) { return remaining > size_t(options.maxRegions); });

    // Ids follow the regions' first pixels in reading order, so equal input gives equal bytes.
    std::vector<int32_t> order;
    for (int32_t id = 0; id < int32_t(groups.size()); ++id) {
        if (groups[id].alive && !groups[id].background) {
            order.push_back(id);
        }
    }
    std::sort(order.begin(), order.end(),
              [&](int32_t a, int32_t b) { return groups[a].first < groups[b].first; });
    std::vector<int32_t> finalId(groups.size(), kNone);
    if (background != kNone) {
        finalId[background] = 0;
    }
    for (size_t i = 0; i < order.size(); ++i) {
        finalId[order[i]] = int32_t(i + 1);
    }

    std::vector<int32_t> ids(count, kNone);
    std::vector<int64_t> frontier;
    for (size_t at = 0; at < count; ++at) {
        if (labels[at] == kNone) {
            continue;
        }
        const int32_t root = Root(groups, labels[at]);
        if (!groups[root].dropped) {
            ids[at] = finalId[root];
            frontier.push_back(int64_t(at));
        }
    }

    RegionMap map;
    map.regionCount = int(order.size()) + 1;
    // Lines and dropped specks take the id of the nearest region, so that fills reach the
    // lines with no gap; with nothing to reach them from, they are background.
    for (size_t head = 0; head < frontier.size(); ++head) {
        const int64_t at = frontier[head];
        const int64_t x = at % width;
        const int64_t y = at / width;
        const int64_t neighbours[4] = {x > 0 ? at - 1 : -1, x + 1 < width ? at + 1 : -1,
                                       y > 0 ? at - width : -1, y + 1 < height ? at + width : -1};
        for (int64_t next : neighbours) {
            if (next >= 0 && ids[next] == kNone) {
                ids[next] = ids[at];
                frontier.push_back(next);
                ++map.reassignedPixels;
            }
        }
    }

    map.image.width = width;
    map.image.height = height;
    map.image.channels = 1;
    map.image.pixels.resize(count);
    for (size_t at = 0; at < count; ++at) {
        if (ids[at] == kNone) {
            ++map.reassignedPixels;
        }
        map.image.pixels[at] = uint8_t(ids[at] == kNone ? 0 : ids[at]);
    }
    return map;
}

}  // namespace builder
