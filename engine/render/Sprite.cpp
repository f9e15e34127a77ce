/*
 * Builds sprites from shared textures. The short form of Create passes the full texture rectangle
 * and a centred pivot to the long one, which trims the rectangle, picks a name and takes an id
 * from a counter shared by all sprites. A null texture gives a null sprite.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace engine {
namespace {

std::atomic<uint64_t> nextId{1};

// The part of the rectangle that lies inside the texture.
PixelRect ClampInto(const PixelRect& rect, const Texture& texture) {
    const int left = std::clamp(rect.x, 0, texture.width());
    const int top = std::clamp(rect.y, 0, texture.height());
    // The sum is made in 64 bits so a huge width cannot overflow. With x -10 and width 30 on a
    // texture 64 wide, left is 0 and right 20.
    const int right = static_cast<int>(
        std::clamp<int64_t>(int64_t{rect.x} + std::max(rect.width, 0), left, texture.width()));
    const int bottom = static_cast<int>(
        std::clamp<int64_t>(int64_t{rect.y} + std::max(rect.height, 0), top, texture.height()));
    return {left, top, right - left, bottom - top};
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) {
        return nullptr;
    }
    const PixelRect whole{0, 0, texture->width(), texture->height()};
    return Create(std::move(texture), whole, {0.5f, 0.5f}, "");
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, PixelRect rect,
                                       Vector2 pivot, std::string name) {
    if (!texture) {
        return nullptr;
    }
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->rect_ = ClampInto(rect, *texture);
    sprite->pivot_ = pivot;
    // The texture's name is read here because the next statement moves the pointer away.
    sprite->name_ = name.empty() ? texture->name() : std::move(name);
    sprite->texture_ = std::move(texture);
    sprite->id_ = nextId.fetch_add(1, std::memory_order_relaxed);
    return sprite;
}

}  // namespace engine
