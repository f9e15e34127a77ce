#pragma once
// Writes a file's text on a worker so that the frame never waits for the disk: only the latest
// text handed over is written (a newer one replaces a text still waiting), writes happen one
// at a time in order, and Flush waits until the disk has the latest.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

class LatestTextWriter {
public:
    // Writes the text, giving what went wrong or an empty text; runs on the worker.
    using Write =
        std::function<std::string(const std::filesystem::path& path, const std::string& text)>;
    // Told on the worker when a write fails.
    using Failed = std::function<void(const std::string& failure)>;

    LatestTextWriter(Write write, Failed failed);

    void Post(std::filesystem::path path, std::string text);
    void Flush();

private:
    struct Text {
        std::filesystem::path path;
        std::string text;
    };

    void Drain();

    Write write_;
    Failed failed_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::optional<Text> waiting_;
    bool writing_ = false;
};

}  // namespace engine
