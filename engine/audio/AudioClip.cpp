#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <set>
#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFileHeader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

float LengthOf(const Mix_Chunk& chunk) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) {
        return 0;
    }
    const double bytesPerSecond =
        static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return static_cast<float>(chunk.alen / bytesPerSecond);
}

}  // namespace

AudioClip::AudioClip(std::string path, float length, Mix_Chunk* samples)
    : path_(std::move(path)),
      name_(std::filesystem::path(path_).stem().string()),
      length_(length),
      samples_(samples) {}

AudioClip::~AudioClip() {
    if (samples_) {
        Mix_FreeChunk(samples_);
    }
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    if (AudioDevice::isOpen()) {
        Mix_Chunk* samples = Mix_LoadWAV(path.c_str());
        if (!samples) {
            LogFailure(path, Mix_GetError());
            return nullptr;
        }
        return std::shared_ptr<AudioClip>(new AudioClip(path, LengthOf(*samples), samples));
    }
    float length = 0;
    std::string error;
    if (!AudioFileHeader::ReadLength(path, length, error)) {
        LogFailure(path, error);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(path, length, nullptr));
}

Mix_Chunk* AudioClip::samples() {
    if (!AudioDevice::isOpen()) {
        return nullptr;
    }
    if (!samples_ && !decodeFailed_) {
        samples_ = Mix_LoadWAV(path_.c_str());
        if (!samples_) {
            decodeFailed_ = true;
            LogFailure(path_, Mix_GetError());
        }
    }
    return samples_;
}

void AudioClip::LogFailure(const std::string& path, const std::string& reason) {
    // A missing sound is asked for again and again (every tap, every page); once is enough.
    static std::set<std::string> logged;
    if (logged.insert(path).second) {
        Log::Error("Cannot load sound " + path + ": " + reason);
    }
}

}  // namespace engine
