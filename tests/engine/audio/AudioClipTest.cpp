/*
 * Checks that a clip knows its name and length whether or not the audio device is open, while its
 * samples exist only with the device open. Tests write sound files into the fixture's temporary
 * folder, load them by path, and open the device midway where the switch matters. Load failures
 * are read back from the captured log. The device is closed again when the fixture's audio member
 * is destroyed.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/LogCapture.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

class AudioClipTest : public ::testing::Test {
protected:
    // Matches the whole prefix up to the colon after the path, so errors about another file are
    // not counted.
    size_t LoadErrors(const std::string& path) const {
        size_t count = 0;
        for (const LogMessage& m : log.messages()) {
            count +=
                m.type == LogType::ERROR && m.text.starts_with("Cannot load sound " + path + ": ");
        }
        return count;
    }

    AudioTestSupport audio;
    LogCapture log;
};

struct LengthCase {
    double seconds;
    int rate;
    int channels;
};

TEST_F(AudioClipTest, KnowsNameAndLengthWithTheDeviceOpenOrClosed) {
    const LengthCase cases[] = {{0.5, 8000, 1}, {0.25, 44100, 2}, {1.2, 22050, 1}};
    // Closed has to come first, because nothing inside the loop closes the device again.
    for (bool open : {false, true}) {
        if (open) {
            AudioTestSupport::OpenDevice();
        }
        for (const LengthCase& c : cases) {
            const std::string path = audio.WriteWav("tone", c.seconds, c.rate, c.channels);
            std::shared_ptr<AudioClip> clip = AudioClip::Load(path);
            ASSERT_NE(clip, nullptr) << path;
            EXPECT_EQ(clip->name(), "tone");
            // WriteWav cuts the length down to whole frames, so a file may be up to one frame
            // short, 1/8000 s at the lowest rate here, well inside the tolerance.
            EXPECT_NEAR(clip->length(), c.seconds, 0.01) << "open=" << open << " rate=" << c.rate;
            EXPECT_EQ(clip->samples() != nullptr, open);
        }
    }
}

TEST_F(AudioClipTest, ClipLoadedWhileClosedDecodesOnceTheDeviceOpens) {
    std::shared_ptr<AudioClip> clip = AudioClip::Load(audio.WriteWav("late", 0.3));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), nullptr);
    AudioTestSupport::OpenDevice();
    EXPECT_NE(clip->samples(), nullptr);
}

TEST_F(AudioClipTest, MissingOrUnreadableFileIsLoggedOncePerPath) {
    const std::string missing = (audio.folder() / "missing.wav").string();
    const std::string garbage = (audio.folder() / "garbage.ogg").string();
    std::ofstream(garbage) << "not a sound at all";
    // Both paths are loaded four times, twice closed and twice open, yet one error each is
    // expected, so the memory of a failed path has to survive opening the device.
    for (bool open : {false, true}) {
        if (open) {
            AudioTestSupport::OpenDevice();
        }
        for (const std::string& path : {missing, garbage}) {
            EXPECT_EQ(AudioClip::Load(path), nullptr);
            EXPECT_EQ(AudioClip::Load(path), nullptr);
        }
    }
    EXPECT_EQ(LoadErrors(missing), 1u);
    EXPECT_EQ(LoadErrors(garbage), 1u);
}

// Reading an Ogg Vorbis length needs only the identification header and the last page's sample
// position; the rest of the stream is never looked at.
TEST_F(AudioClipTest, OggLengthComesFromTheHeaderWhileClosed) {
    const std::string path = (audio.folder() / "voice.ogg").string();
    std::ofstream out(path, std::ios::binary);
    // Writes one Ogg page: the sample position as two little-endian halves, twelve zero bytes for
    // serial, sequence and checksum, then a segment count of 1 and that segment's length. The
    // length is a single byte and 255 would mean a continued segment, so a body must stay below
    // 255 bytes.
    auto page = [&out](uint64_t granule, const std::string& body) {
        out.write("OggS\0\0", 6);
        AudioTestSupport::Put32(out, static_cast<uint32_t>(granule));
        AudioTestSupport::Put32(out, static_cast<uint32_t>(granule >> 32));
        out.write(std::string(12, '\0').data(), 12);
        out.put(1);
        out.put(static_cast<char>(body.size()));
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
    };
    // The explicit length keeps the embedded zeros, which would otherwise end the string. With the
    // two additions below, the header comes to 12 + 4 + 14 = 30 bytes.
    std::string ident("\x01vorbis\0\0\0\0\x01", 12);
    ident += std::string("\x40\x1f\0\0", 4);  // 8000 Hz
    ident += std::string(14, '\0');
    page(0, ident);
    page(4000, std::string(40, 'x'));
    page(20000, std::string(40, 'y'));
    // Flushes the pages to disk before Load reads the file.
    out.close();

    std::shared_ptr<AudioClip> clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    // The last page ends at sample 20000, and 20000 / 8000 Hz = 2.5 s. Taking the middle page
    // instead would give 0.5 s.
    EXPECT_NEAR(clip->length(), 2.5, 1e-4);
    EXPECT_EQ(clip->name(), "voice");
}

}  // namespace
}  // namespace engine
