/*
 * Works out a sound's length from a few header fields. ReadLength checks the first twelve bytes
 * and passes the stream to ReadWav, which walks the chunks, or to ReadOgg, which combines the
 * sample rate at the start with the sample position near the end. Both readers seek from the
 * stream's beginning, so the sound must start at position 0 and the stream must be seekable.
 */
#include "engine/audio/AudioFileHeader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// The last Ogg page, which holds the final sample position, lies within the file's tail.
constexpr std::streamoff kOggTail = 64 * 1024;

uint32_t Read32(const char* p) {
    // Going through unsigned char keeps bytes of 0x80 and above from being sign-extended. The
    // lowest byte comes first: 44 AC 00 00 in hex reads as 44100.
    auto b = [p](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(p[i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

uint64_t Read64(const char* p) {
    return Read32(p) | static_cast<uint64_t>(Read32(p + 4)) << 32;
}

bool ReadWav(std::istream& in, float& seconds, std::string& error) {
    uint32_t byteRate = 0;
    char chunk[8];
    // Skips "RIFF", the size and "WAVE"; the first chunk starts right after them.
    in.seekg(12);
    while (in.read(chunk, sizeof chunk)) {
        const std::string_view id(chunk, 4);
        const uint32_t size = Read32(chunk + 4);
        if (id == "fmt ") {
            char format[16];
            if (size < sizeof format || !in.read(format, sizeof format)) {
                break;
            }
            byteRate = Read32(format + 8);
            // Skips what is left of the chunk plus the padding byte that follows an odd size; a
            // format chunk of 18 bytes leaves 2 to skip.
            in.seekg(size - sizeof format + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // The format chunk has to come before the data, and its byte rate must not be zero, as
            // it is the divisor below.
            if (byteRate == 0) {
                break;
            }
            // The data's size is taken from its chunk header and the samples are not read: 352800
            // bytes at 176400 a second are 2 s.
            seconds = static_cast<float>(static_cast<double>(size) / byteRate);
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    error = "broken WAV header";
    return false;
}

bool ReadOgg(std::istream& in, float& seconds, std::string& error) {
    // The identification header follows the first page's 27-byte header and segment table.
    char page[27];
    in.seekg(0);
    if (!in.read(page, sizeof page)) {
        error = "broken Ogg header";
        return false;
    }
    // The last header byte counts the entries of the segment table, one byte each, so it is also
    // the number of bytes to skip.
    const int segments = static_cast<unsigned char>(page[26]);
    in.seekg(segments, std::ios::cur);
    char ident[16];
    if (!in.read(ident, sizeof ident) || std::string_view(ident, 7) != "\x01vorbis") {
        error = "not an Ogg Vorbis file";
        return false;
    }
    // The packet type and "vorbis" take 7 bytes, the version 4 and the channel count 1, which puts
    // the rate at offset 12.
    const uint32_t rate = Read32(ident + 12);

    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A file shorter than the tail is read from its start.
    const std::streamoff from = std::max<std::streamoff>(0, size - kOggTail);
    std::vector<char> tail(static_cast<size_t>(size - from));
    in.seekg(from);
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    const std::string_view text(tail.data(), tail.size());
    const size_t last = text.rfind("OggS");
    // The position fills bytes 6 to 13 of the page header, so 14 bytes must be present after the
    // last "OggS".
    if (rate == 0 || last == std::string_view::npos || last + 14 > text.size()) {
        error = "broken Ogg stream";
        return false;
    }
    // A final position of 88200 at 44100 Hz gives 2 s.
    seconds = static_cast<float>(static_cast<double>(Read64(tail.data() + last + 6)) / rate);
    return true;
}

}  // namespace

bool AudioFileHeader::ReadLength(const std::string& path, float& seconds, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    return ReadLength(in, seconds, error);
}

bool AudioFileHeader::ReadLength(std::istream& in, float& seconds, std::string& error) {
    char magic[12];
    if (!in.read(magic, sizeof magic)) {
        error = "the file is too short";
        return false;
    }
    if (std::string_view(magic, 4) == "RIFF" && std::string_view(magic + 8, 4) == "WAVE") {
        return ReadWav(in, seconds, error);
    }
    if (std::string_view(magic, 4) == "OggS") {
        return ReadOgg(in, seconds, error);
    }
    error = "unknown sound format";
    return false;
}

}  // namespace engine
