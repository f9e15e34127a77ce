#pragma once
// Reads a sound file's length from its header, without decoding it: what a clip knows about
// itself while the audio device is closed. Knows PCM WAV and Ogg Vorbis.

#include <istream>
#include <string>

namespace engine {

class AudioFileHeader {
public:
    [[nodiscard]] static bool ReadLength(const std::string& path, float& seconds,
                                         std::string& error);
    [[nodiscard]] static bool ReadLength(std::istream& in, float& seconds, std::string& error);
};

}  // namespace engine
