/*
 * Turns a bare strip object into the scrolling palette. Build measures the strip, adds a
 * background, a glow, a mask, the scroll list, its adapter and the palette controller, and wires
 * them together while the strip is inactive. Swatches are not made here: the adapter calls the
 * stored template whenever the list needs another one. A single white disc sprite serves the
 * swatches and the glow, each image tinting it with its own colour.
 */
#include "game/coloring/PaletteStripBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/audio/SoundUI.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

engine::Image* AddImage(GameObject* object, std::shared_ptr<engine::Sprite> sprite, Color color,
                        bool raycast) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetPreserveAspect(true);
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

// The swatch: a rim with the colour inside it, a gloss and a shade, and the sparkle marker.
GameObject* MakeItem(GameObject& parent, const std::shared_ptr<engine::Sprite>& disc, float size,
                     const std::shared_ptr<engine::AudioClip>& clickSound) {
    auto* root = GameObject::Create<RectTransform>("Swatch", &parent);
    UiLayout::RectOf(root).SetSizeDelta({size, size});
    // Creation order matters: PaletteAdapter looks for the colour image as the first child of the
    // first child and for the sparkle as the fourth child of the root. The rim spans 0.88 of the
    // item and the colour 0.8 of the rim, so a 125 unit swatch shows about 88 units of colour.
    auto* rim = UiLayout::Element("Rim", root, {0.06f, 0.06f}, {0.94f, 0.94f}, {0, 0}, {0, 0});
    AddImage(rim, disc, Color::White(), true);
    auto* color = UiLayout::Element("Color", rim, {0.1f, 0.1f}, {0.9f, 0.9f}, {0, 0}, {0, 0});
    AddImage(color, disc, Color::White(), true);
    // Gloss, shade and sparkle take no raycasts, so a tap on them reaches the colour or the rim
    // beneath.
    auto* gloss = UiLayout::Element("Gloss", root, {0.25f, 0.55f}, {0.45f, 0.75f}, {0, 0}, {0, 0});
    AddImage(gloss, disc, Color{1, 1, 1, 0.45f}, false);
    auto* shade = UiLayout::Element("Shade", root, {0.55f, 0.22f}, {0.7f, 0.37f}, {0, 0}, {0, 0});
    AddImage(shade, disc, Color{0, 0, 0, 0.12f}, false);
    auto* sparkle =
        UiLayout::Element("Sparkle", root, {0.68f, 0.68f}, {0.95f, 0.95f}, {0, 0}, {0, 0});
    AddImage(sparkle, disc, Color::FromRgba(0xFFF176FF), false);
    // Hidden until the adapter binds a SPARKLES item.
    sparkle->SetActive(false);
    if (clickSound) {
        auto* sound = root->AddComponent<SoundUI>();
        sound->clickSound = clickSound;
        // The palette plays it on a tap; answering the click as well would play it twice.
        sound->SetEnabled(false);
    }
    return root;
}

}  // namespace

// Draws a white disc whose shape lies in the alpha channel alone, with an edge about one pixel
// soft. For diameter 4 the radius is 2: the centre of corner pixel (0,0) is 2.12 away, giving
// coverage 0.38 and alpha 97, while pixel (1,1) at 0.71 is clamped to full alpha. A diameter below
// 1 is treated as 1.
std::shared_ptr<engine::Sprite> PaletteStripBuilder::DiscSprite(int diameter) {
    const int size = std::max(diameter, 1);
    const float radius = static_cast<float>(size) / 2;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float distance = std::hypot(static_cast<float>(x) + 0.5f - radius,
                                              static_cast<float>(y) + 0.5f - radius);
            const float coverage = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 +
                 3] = static_cast<uint8_t>(std::lround(coverage * 255));
        }
    }
    return engine::Sprite::Create(
        std::make_shared<engine::Texture>("disc", size, size, std::move(rgba)));
}

ColoringPalette* PaletteStripBuilder::Build(engine::GameObject& strip,
                                            std::shared_ptr<engine::AudioClip> clickSound,
                                            INSTRUMENT_TYPE startInstrument) {
    auto* stripRect = dynamic_cast<RectTransform*>(&strip.transform());
    if (!stripRect) {
        engine::Log::Error("The palette strip " + strip.name() + " needs a RectTransform");
        return nullptr;
    }
    const bool wasActive = strip.activeSelf();
    // Holds back the waking of the components added below until their parameters and references
    // are set.
    strip.SetActive(false);

    const engine::Rect area = stripRect->rect();
    // The longer side is the scroll direction and the shorter one the swatch size: a 900 by 150
    // strip scrolls horizontally with swatches of 150. A square strip counts as wide.
    const bool wide = area.width >= area.height;
    const float along = wide ? area.width : area.height;
    const float size = wide ? area.height : area.width;
    // Only a warning; the strip is still built at this size.
    if (size < kMinTouchSize) {
        engine::Log::Warning("The palette strip " + strip.name() + " is " + std::to_string(size) +
                             " units thick, less than a finger needs");
    }
    std::shared_ptr<engine::Sprite> disc = DiscSprite(128);
    // Drags between the swatches land on the strip itself.
    AddImage(&strip, nullptr, Color{1, 1, 1, 0.35f}, true)->SetDrawWithoutSprite(true);
    // A glow behind the middle swatch shows which one paints; made before the list makes its
    // content panel, it is drawn under the swatches.
    auto* glow =
        UiLayout::Element("MiddleGlow", &strip, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    UiLayout::RectOf(glow).SetSizeDelta({size, size});
    AddImage(glow, disc, Color::FromRgba(0xFFEB3BFF), false);
    strip.AddComponent<engine::RectMask>();
    strip.AddComponent<engine::ScrollList>();
    auto* adapter = strip.AddComponent<PaletteAdapter>();
    PalleteParams& params = adapter->Parameters;
    params.orientation = wide ? engine::ScrollListParams::Orientation::HORIZONTAL
                              : engine::ScrollListParams::Orientation::VERTICAL;
    params.itemSize = size;
    params.spacing = kSpacing;
    // Lets the first and last swatches reach the middle, over the glow. With a length of 900 and
    // swatches of 150 the padding is 375, so the first swatch is centred at 375 + 75 = 450.
    params.paddingStart = std::max(0.0f, (along - size) / 2);
    params.paddingEnd = params.paddingStart;
    params.snapping = true;
    params.swatchShape = disc;
    // Captured by value because the list calls this after Build has returned; the copies keep the
    // disc and the sound alive.
    params.itemTemplate = [disc, size, clickSound](GameObject& parent) {
        return MakeItem(parent, disc, size, clickSound);
    };
    auto* palette = strip.AddComponent<ColoringPalette>();
    palette->startIntrumentType = startInstrument;
    palette->paletteAdapter = adapter;

    // Restores the earlier state: a strip that came in inactive stays so, and its components wake
    // when it is activated.
    strip.SetActive(wasActive);
    return palette;
}

}  // namespace game
