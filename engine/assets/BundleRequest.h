#pragma once
// One caller's request for a bundle file of the versioned cache: already there, being
// downloaded (shared with every other request for the same file), or failed. Main thread only;
// the outcome is taken from the network worker when the request is next looked at.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/RoutineWait.h"

namespace engine {

class BundleRequest : public std::enable_shared_from_this<BundleRequest> {
public:
    BundleRequest(const BundleRequest&) = delete;
    BundleRequest& operator=(const BundleRequest&) = delete;

    bool isDone() const;
    // Empty while in flight and on success; the reason otherwise.
    const std::string& error() const;
    // 0..1 from the server's Content-Length, 0 while the size is unknown, 1 once done.
    float progress() const;
    // Bytes received from the network so far; 0 for a copy found in the cache and for a
    // download that failed, so that a non-zero count always means a bundle was downloaded.
    uint64_t downloadedBytes() const;
    // The bundle file once done without error; empty otherwise.
    const std::filesystem::path& path() const;

    // Ends this request with the error "aborted" (a request already done keeps its outcome).
    // The download itself stops only when no other request still shares it.
    void Abort();

    // co_await request->Wait(): resumes in the first frame that sees the request done.
    WaitAwaiter Wait() const;

private:
    friend class BundleStore;
    class Transfer;

    BundleRequest() = default;
    static std::shared_ptr<BundleRequest> Failed(std::string error);
    static std::shared_ptr<BundleRequest> Cached(std::filesystem::path file);
    // Joins the download of file that is in flight, or starts one from url into file's folder,
    // which is there; onDownloaded runs once, on the main thread, after the file is in place.
    static std::shared_ptr<BundleRequest> Fetch(std::string url, std::filesystem::path file,
                                                std::function<void()> onDownloaded);
    static bool IsFetching(const std::filesystem::path& file);

    // Null once the request has an outcome of its own (cached, failed at once, aborted).
    std::shared_ptr<Transfer> transfer_;
    std::string error_;
    std::filesystem::path path_;
};

}  // namespace engine
