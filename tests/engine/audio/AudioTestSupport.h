#pragma once
// Sound files and the dummy audio device for tests: a folder of short sine WAV files written on
// the spot, and the device opened on SDL's dummy driver, which needs no sound card.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "tests/support/TemporaryFolder.h"

class AudioTestSupport {
public:
    AudioTestSupport() {
        if (folder_.path().empty()) {
            ADD_FAILURE() << "cannot create a temporary sound folder";
        }
    }
    ~AudioTestSupport() { engine::AudioDevice::Close(); }
    AudioTestSupport(const AudioTestSupport&) = delete;
    AudioTestSupport& operator=(const AudioTestSupport&) = delete;

    static void OpenDevice() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(engine::AudioDevice::Open(error)) << error;
    }

    const std::filesystem::path& folder() const { return folder_.path(); }

    // A 440 Hz sine of 16-bit PCM; the dummy driver plays it in real time, so a clip of a few
    // seconds outlasts any test that checks what is playing.
    std::string WriteWav(const std::string& name, double seconds, int rate = 8000,
                         int channels = 1) const {
        const auto frames = static_cast<uint32_t>(seconds * rate);
        std::vector<int16_t> samples;
        samples.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels));
        for (uint32_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            const auto value =
                static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * t));
            for (int c = 0; c < channels; ++c) {
                samples.push_back(value);
            }
        }
        const auto dataSize = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
        const auto blockAlign = static_cast<uint16_t>(channels * 2);
        const std::string path = folder_.File(name + ".wav");
        std::ofstream out(path, std::ios::binary);
        out.write("RIFF", 4);
        Put32(out, 36 + dataSize);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);
        Put16(out, 1);
        Put16(out, static_cast<uint16_t>(channels));
        Put32(out, static_cast<uint32_t>(rate));
        Put32(out, static_cast<uint32_t>(rate) * blockAlign);
        Put16(out, blockAlign);
        Put16(out, 16);
        out.write("data", 4);
        Put32(out, dataSize);
        out.write(reinterpret_cast<const char*>(samples.data()), dataSize);
        return path;
    }

    static void Put16(std::ofstream& out, uint16_t v) {
        const char bytes[] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
        out.write(bytes, 2);
    }
    static void Put32(std::ofstream& out, uint32_t v) {
        Put16(out, static_cast<uint16_t>(v & 0xffff));
        Put16(out, static_cast<uint16_t>(v >> 16));
    }

private:
    TemporaryFolder folder_{"colorbook-audio"};
};
