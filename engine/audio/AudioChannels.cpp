/*
 * Keeps one shared list of flags in which the index is the mixer channel number and true means it
 * has an owner. Acquire reuses the lowest free number or appends one, and the list never shrinks,
 * so numbers stay valid while the device is closed and Provide can size the mixer from it later.
 */
#include "engine/audio/AudioChannels.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {

std::vector<bool>& Taken() {
    static std::vector<bool> taken;
    return taken;
}

}  // namespace

int AudioChannels::Acquire() {
    std::vector<bool>& taken = Taken();
    auto free = std::find(taken.begin(), taken.end(), false);
    // Taken before push_back, which invalidates the iterator; with no free entry it equals the old
    // size, the index of the new one.
    int channel = static_cast<int>(free - taken.begin());
    if (free == taken.end()) {
        taken.push_back(true);
    } else {
        *free = true;
    }
    Provide();
    return channel;
}

void AudioChannels::Release(int channel) {
    std::vector<bool>& taken = Taken();
    if (channel < 0 || channel >= static_cast<int>(taken.size())) {
        return;
    }
    if (AudioDevice::isOpen()) {
        Mix_HaltChannel(channel);
    }
    taken[static_cast<size_t>(channel)] = false;
}

void AudioChannels::Provide() {
    if (!AudioDevice::isOpen()) {
        return;
    }
    const int needed = static_cast<int>(Taken().size());
    // An argument of -1 only asks for the count. The mixer is never shrunk here, as that would cut
    // off the higher channels.
    if (Mix_AllocateChannels(-1) < needed) {
        Mix_AllocateChannels(needed);
    }
}

int AudioChannels::acquiredCount() {
    const std::vector<bool>& taken = Taken();
    return static_cast<int>(std::count(taken.begin(), taken.end(), true));
}

}  // namespace engine
