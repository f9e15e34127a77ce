/*
 * Uses SDL's clipboard while its video subsystem is initialised and local_ otherwise; text is not
 * carried from one to the other.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

namespace engine {

std::string Clipboard::Text() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return local_;
    }
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    // The text is SDL's allocation, so SDL frees it.
    SDL_free(text);
    return copy;
}

void Clipboard::SetText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        local_ = text;
        return;
    }
    SDL_SetClipboardText(text.c_str());
}

}  // namespace engine
