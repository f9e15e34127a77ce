#pragma once
// The parts every popup of the game is made of: a shade over the whole screen that takes every
// tap, a panel in the middle that shrinks to fit the screen, its title and its close button;
// and the labels and buttons the popups put on their panels, in canvas units.

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Button.h"
#include "game/ui/TextWrapper.h"

namespace game {

class PopupFrameBuilder {
public:
    struct Frame {
        engine::GameObject* root = nullptr;
        engine::GameObject* panel = nullptr;
        engine::Button* close = nullptr;
    };

    static constexpr uint32_t kInk = 0x37474FFF;
    static constexpr uint32_t kAccent = 0xFFA726FF;
    static constexpr uint32_t kCalm = 0x42A5F5FF;

    // The root covers the parent; the popup's controller goes on it. The close button is
    // named closeName.
    static Frame Build(engine::GameObject* parent, engine::Vector2 panelSize,
                       const std::string& titleKey, const std::string& closeName);
    // A notice: a title, a text and an OK button, which closes it as the close button does.
    static engine::GameObject* Notice(engine::GameObject* parent, const std::string& titleKey,
                                      const std::string& textKey, const std::string& closeName,
                                      const std::string& okName);
    // A translated label, wrapped at its width.
    static TextWrapper* Label(const std::string& name, engine::GameObject* parent,
                              engine::Vector2 anchor, engine::Vector2 position,
                              engine::Vector2 size, int fontSize, const std::string& key,
                              uint32_t rgba = kInk);
    // A rounded plate with a translated caption (none for an empty key), for a button of any
    // kind to go on.
    static engine::GameObject* ButtonFace(const std::string& name, engine::GameObject* parent,
                                          engine::Vector2 anchor, engine::Vector2 position,
                                          engine::Vector2 size, const std::string& key,
                                          uint32_t rgba = kAccent);
    // A rounded button with a translated caption.
    static engine::Button* TextButton(const std::string& name, engine::GameObject* parent,
                                      engine::Vector2 anchor, engine::Vector2 position,
                                      engine::Vector2 size, const std::string& key,
                                      uint32_t rgba = kAccent);
    // A rounded button with a symbol or digit drawn on it.
    static engine::Button* GlyphButton(const std::string& name, engine::GameObject* parent,
                                       engine::Vector2 anchor, engine::Vector2 position,
                                       engine::Vector2 size, const std::string& glyph,
                                       uint32_t rgba = kAccent);
};

}  // namespace game
