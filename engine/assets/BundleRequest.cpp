/*
 * Lets several callers share one download of a bundle file. A request either holds its own path or
 * error, or shares a Transfer, which Fetch finds again through a static map of weak pointers.
 * Nothing is pushed to the callers: isDone, error, path and the counters call Settle, which takes
 * the web request's result once and keeps it. The map and the settled state have no lock, so these
 * calls must stay on one thread.
 */
#include "engine/assets/BundleRequest.h"

#include <map>
#include <system_error>
#include <utility>

#include "engine/net/WebRequest.h"

namespace engine {

// The download of one bundle file, owned by the requests that share it; the last one to let go
// of an unfinished download stops it.
class BundleRequest::Transfer {
public:
    Transfer(std::string url, std::filesystem::path file, std::function<void()> onDownloaded)
        : web_(WebRequest::Download(std::move(url), file)),
          file_(std::move(file)),
          onDownloaded_(std::move(onDownloaded)) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // A download that finished unobserved is still settled here, so its callback runs, or its
    // failure is cleaned up, even when no request looked at it.
    ~Transfer() {
        if (web_->isDone()) {
            Settle();
        } else {
            web_->Abort();
        }
    }

    // Takes the worker's outcome once there is one; true from then on.
    bool Settle();
    bool settled() const { return settled_; }
    float progress() const { return web_->downloadProgress(); }
    uint64_t downloadedBytes() const {
        return settled_ && !error_.empty() ? 0 : web_->downloadedBytes();
    }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }

    // Downloads by file; an entry stays until a later request for its file finds it finished.
    static std::map<std::filesystem::path, std::weak_ptr<Transfer>>& Fetching() {
        // Weak pointers, so the map never keeps a download running after its last request has
        // gone.
        static std::map<std::filesystem::path, std::weak_ptr<Transfer>> fetching;
        return fetching;
    }

private:
    const std::shared_ptr<WebRequest> web_;
    const std::filesystem::path file_;
    std::function<void()> onDownloaded_;
    bool settled_ = false;
    std::string error_;
    std::filesystem::path path_;
};

bool BundleRequest::Transfer::Settle() {
    if (settled_) {
        return true;
    }
    if (!web_->isDone()) {
        return false;
    }
    // Set before the callback runs, so that code reached from it sees this transfer as settled and
    // cannot run the callback twice.
    settled_ = true;
    std::error_code ec;
    if (web_->result() != WebRequest::Result::SUCCESS) {
        error_ = "cannot download " + web_->url() + ": " + web_->error();
        // Only an empty folder goes: a failed first download leaves nothing behind.
        std::filesystem::remove(file_.parent_path(), ec);
    } else if (!std::filesystem::is_regular_file(file_, ec)) {
        error_ = "bundle " + file_.string() + " was removed before it could be used";
    } else {
        path_ = file_;
        if (onDownloaded_) {
            onDownloaded_();
        }
    }
    return true;
}

std::shared_ptr<BundleRequest> BundleRequest::Failed(std::string error) {
    auto request = std::shared_ptr<BundleRequest>(new BundleRequest());
    request->error_ = std::move(error);
    return request;
}

std::shared_ptr<BundleRequest> BundleRequest::Cached(std::filesystem::path file) {
    auto request = std::shared_ptr<BundleRequest>(new BundleRequest());
    request->path_ = std::move(file);
    return request;
}

std::shared_ptr<BundleRequest> BundleRequest::Fetch(std::string url, std::filesystem::path file,
                                                    std::function<void()> onDownloaded) {
    auto& fetching = Transfer::Fetching();
    auto request = std::shared_ptr<BundleRequest>(new BundleRequest());
    if (auto found = fetching.find(file); found != fetching.end()) {
        // A finished download is settled first: its clean-up must not meet the new one.
        if (auto shared = found->second.lock(); shared && !shared->Settle()) {
            // Joining drops this call's url and onDownloaded; those of the request that started
            // the download count.
            request->transfer_ = std::move(shared);
            return request;
        }
        // The entry is expired or settled by now. Requests still holding a settled transfer keep
        // its outcome.
        fetching.erase(found);
    }
    // Sweeps out other files' abandoned downloads, which would otherwise pile up in the map.
    std::erase_if(fetching, [](const auto& entry) { return entry.second.expired(); });

    request->transfer_ = std::make_shared<Transfer>(std::move(url), file, std::move(onDownloaded));
    fetching[std::move(file)] = request->transfer_;
    return request;
}

// Asks settled() and not Settle(), so the question never runs a callback; a finished download
// nobody has looked at still counts as being fetched.
bool BundleRequest::IsFetching(const std::filesystem::path& file) {
    auto& fetching = Transfer::Fetching();
    auto found = fetching.find(file);
    if (found == fetching.end()) {
        return false;
    }
    auto shared = found->second.lock();
    return shared && !shared->settled();
}

// Although const, this can settle the transfer and so run onDownloaded inside the call.
bool BundleRequest::isDone() const {
    return !transfer_ || transfer_->Settle();
}

const std::string& BundleRequest::error() const {
    return transfer_ && transfer_->Settle() ? transfer_->error() : error_;
}

float BundleRequest::progress() const {
    if (isDone()) {
        return 1;
    }
    return transfer_->progress();
}

uint64_t BundleRequest::downloadedBytes() const {
    if (!transfer_) {
        return 0;
    }
    transfer_->Settle();
    return transfer_->downloadedBytes();
}

const std::filesystem::path& BundleRequest::path() const {
    return transfer_ && transfer_->Settle() ? transfer_->path() : path_;
}

// Letting go of the transfer stops the download if this was its last holder. With transfer_ null,
// error() then reads this request's own error_.
void BundleRequest::Abort() {
    if (isDone()) {
        return;
    }
    transfer_.reset();
    error_ = "aborted";
}

// The captured pointer keeps the request, and with it its share of the download, alive while
// someone waits.
WaitAwaiter BundleRequest::Wait() const {
    return WaitUntil([self = shared_from_this()] { return self->isDone(); });
}

}  // namespace engine
