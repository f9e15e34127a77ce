/*
 * Opens and closes SDL audio and the mixer as a pair, with open_ as the flag other audio code asks
 * before touching the mixer. A failed Open leaves the device closed and can be tried again.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioChannels.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Sample frames per mixing step; at 44100 Hz, 1024 frames are about 23 ms.
constexpr int kChunkSize = 1024;

}  // namespace

bool AudioDevice::Open(std::string& error) {
    if (open_) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
    } else if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        error = std::string("mixer: ") + Mix_GetError();
        // Undoes the successful subsystem start, so a later attempt begins from the same state.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        // Without the OGG decoder only OGG clips fail, each with its own log line.
        if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
            Log::Warning(std::string("OGG sounds cannot be decoded: ") + Mix_GetError());
        }
        open_ = true;
        failureLogged_ = false;
        // Must follow open_ = true, since Provide does nothing on a closed device; it makes room
        // for channels acquired earlier.
        AudioChannels::Provide();
        return true;
    }
    if (!failureLogged_) {
        failureLogged_ = true;
        Log::Warning("Cannot open the audio device, sounds stay silent: " + error);
    }
    return false;
}

void AudioDevice::Close() {
    if (!open_) {
        return;
    }
    open_ = false;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
