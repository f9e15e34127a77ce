#pragma once
// A sound loaded from a WAV or OGG file. With the audio device open its samples are decoded at
// load; while the device is closed the clip knows only its length (from the file header) and
// decodes its samples the first time it plays on an open device. A clip out of a bundle keeps
// its file's bytes in memory instead of a path.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    // Null for a missing or unreadable file; each such path is logged once.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // Null, with the reason, for bytes that are not a WAV or OGG file.
    static std::shared_ptr<AudioClip> FromBytes(std::vector<uint8_t> bytes, std::string name,
                                                std::string& error);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file name without its extension, or the name given with the bytes.
    const std::string& name() const { return name_; }
    // Empty for a clip made from bytes.
    const std::string& path() const { return path_; }
    // Seconds.
    float length() const { return length_; }

    // The decoded samples for the open device; null while it is closed or when they cannot
    // be decoded.
    Mix_Chunk* samples();

private:
    AudioClip(std::string path, std::string name, float length, Mix_Chunk* samples);
    static void LogFailure(const std::string& path, const std::string& reason);
    Mix_Chunk* Decode() const;

    std::string path_;
    std::string name_;
    std::vector<uint8_t> bytes_;
    float length_ = 0;
    Mix_Chunk* samples_ = nullptr;
    bool decodeFailed_ = false;
};

}  // namespace engine
