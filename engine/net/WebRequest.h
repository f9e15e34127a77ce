#pragma once
// An HTTP GET that runs on the engine's one network worker thread: its body kept in memory or
// written to a file, with progress, a result to poll every frame and a routine awaitable.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/RoutineWait.h"

namespace engine {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    // PROTOCOL_ERROR is an HTTP status of 400 or above, and for a download any final status
    // outside 2xx; CONNECTION_ERROR is everything that kept a status or the whole body from
    // arriving (refused, time-out, bad address, unsupported scheme, a body shorter than its
    // Content-Length, abort).
    enum class Result { IN_PROGRESS, SUCCESS, CONNECTION_ERROR, PROTOCOL_ERROR };

    // Both start at once. Only http and https addresses are fetched; loopback addresses never
    // go through a proxy.
    static std::shared_ptr<WebRequest> Get(std::string url);
    // Writes the body to file + ".part" and renames it to file on success (a 2xx status and
    // the whole body), so that the file either is complete or does not change; the part file
    // is removed on failure.
    static std::shared_ptr<WebRequest> Download(std::string url, std::filesystem::path file);
    // Offline, every request fails at once as a CONNECTION_ERROR kOffline without touching the
    // network: no name is resolved and no connection is tried.
    static void SetOffline(bool offline);
    static constexpr char kOffline[] = "the game runs offline";
    // Stops the worker thread, finishing every unfinished request as aborted. The next request
    // starts the worker again; process exit calls it too.
    static void Shutdown();

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    const std::filesystem::path& file() const { return file_; }

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    Result result() const { return isDone() ? result_ : Result::IN_PROGRESS; }
    // The HTTP status once done; 0 when none arrived.
    long responseCode() const { return isDone() ? responseCode_ : 0; }
    // Empty for a success; the reason otherwise. Valid once done.
    const std::string& error() const { return isDone() ? error_ : kEmpty; }
    // The body of a request made by Get, also for an HTTP error status. Valid once done.
    const std::string& text() const { return isDone() ? text_ : kEmpty; }
    // 0 while the size is unknown, 1 once done.
    float downloadProgress() const;
    uint64_t downloadedBytes() const { return downloadedBytes_.load(std::memory_order_relaxed); }

    // Finishes the request as a CONNECTION_ERROR "aborted" as soon as the worker hears of it
    // (a request already done keeps its result).
    void Abort();

    // co_await request->Wait(): resumes in the first frame that sees the request done.
    WaitAwaiter Wait() const;

private:
    class Worker;
    friend class Worker;

    WebRequest(std::string url, std::filesystem::path file);
    static std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request);
    // Publishes the outcome; only the thread that owns the transfer calls it, once.
    void Finish(Result result, long responseCode, std::string error, std::string text);

    static inline const std::string kEmpty;
    static inline std::atomic<bool> offline_ = false;

    const std::string url_;
    const std::filesystem::path file_;

    std::atomic<bool> done_ = false;
    std::atomic<bool> abortRequested_ = false;
    std::atomic<uint64_t> downloadedBytes_ = 0;
    std::atomic<uint64_t> expectedBytes_ = 0;

    // Written once before done_ is set, read only after seeing it set.
    Result result_ = Result::IN_PROGRESS;
    long responseCode_ = 0;
    std::string error_;
    std::string text_;
};

}  // namespace engine
