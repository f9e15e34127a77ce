#pragma once
// The sound output. While it is closed, clips and sources keep their logical state (what plays,
// for how long) and stay silent, so the game behaves the same without a sound card.

#include <string>

namespace engine {

class AudioDevice {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;

    // Opens the output at 44.1 kHz stereo with OGG decoding. The first failure after a success
    // (or at the first attempt) is logged as a warning; the error always goes to the caller.
    [[nodiscard]] static bool Open(std::string& error);
    static void Close();
    static bool isOpen() { return open_; }

private:
    static inline bool open_ = false;
    static inline bool failureLogged_ = false;
};

}  // namespace engine
