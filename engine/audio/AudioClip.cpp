/*
 * Makes clips from a path or from bytes and owns their decoded samples. With the device open, both
 * factories decode at once and measure the length from the samples; otherwise the length comes
 * from AudioFileHeader and samples() decodes on first use. Decode picks its source by whether
 * path_ is empty, so a clip from bytes must keep bytes_ filled.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <set>
#include <sstream>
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
    // The mixer converts samples to the device's format on loading, so the device's rate applies,
    // not the file's: 44100 Hz, two channels and 16 bits give 176400 bytes a second, and a chunk
    // of 88200 bytes lasts 0.5 s.
    const double bytesPerSecond =
        static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return static_cast<float>(chunk.alen / bytesPerSecond);
}

}  // namespace

AudioClip::AudioClip(std::string path, std::string name, float length, Mix_Chunk* samples)
    : path_(std::move(path)), name_(std::move(name)), length_(length), samples_(samples) {}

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
        return std::shared_ptr<AudioClip>(new AudioClip(
            path, std::filesystem::path(path).stem().string(), LengthOf(*samples), samples));
    }
    float length = 0;
    std::string error;
    if (!AudioFileHeader::ReadLength(path, length, error)) {
        LogFailure(path, error);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(path, std::filesystem::path(path).stem().string(), length, nullptr));
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<uint8_t> bytes, std::string name,
                                                std::string& error) {
    float length = 0;
    std::istringstream header(std::string(bytes.begin(), bytes.end()));
    // The header is read even when the device is open, so the same formats are accepted in both
    // states.
    if (!AudioFileHeader::ReadLength(header, length, error)) {
        error = "sound " + name + ": " + error;
        return nullptr;
    }
    // The name is moved away here; later messages must use clip->name_. On a failed decode the
    // clip is simply dropped with its bytes.
    std::shared_ptr<AudioClip> clip(new AudioClip({}, std::move(name), length, nullptr));
    clip->bytes_ = std::move(bytes);
    if (AudioDevice::isOpen()) {
        clip->samples_ = clip->Decode();
        if (!clip->samples_) {
            error = "sound " + clip->name_ + ": " + Mix_GetError();
            return nullptr;
        }
        // The decoded length replaces the one from the header.
        clip->length_ = LengthOf(*clip->samples_);
    }
    return clip;
}

Mix_Chunk* AudioClip::Decode() const {
    if (path_.empty()) {
        SDL_RWops* source = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        // The 1 makes the mixer close the source, whether or not decoding succeeds. The source
        // reads bytes_ in place, without a copy.
        return source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    }
    return Mix_LoadWAV(path_.c_str());
}

Mix_Chunk* AudioClip::samples() {
    if (!AudioDevice::isOpen()) {
        return nullptr;
    }
    // A failed decode is remembered, so a broken clip is not read again on each play.
    if (!samples_ && !decodeFailed_) {
        samples_ = Decode();
        if (!samples_) {
            decodeFailed_ = true;
            LogFailure(path_.empty() ? name_ : path_, Mix_GetError());
        }
    }
    return samples_;
}

void AudioClip::LogFailure(const std::string& path, const std::string& reason) {
    // A missing sound is asked for again and again (every tap, every page); once is enough.
    static std::set<std::string> logged;
    // insert reports true only for a path not yet in the set, which limits the log to one line for
    // it.
    if (logged.insert(path).second) {
        Log::Error("Cannot load sound " + path + ": " + reason);
    }
}

}  // namespace engine
