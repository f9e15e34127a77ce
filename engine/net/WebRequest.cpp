#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/ApplicationInfo.h"
#include "engine/platform/SafeFile.h"

namespace engine {
namespace {

constexpr char kNoProxyHosts[] = "127.0.0.1,localhost,::1";
constexpr char kProtocols[] = "http,https";
constexpr long kMaxRedirects = 5;
constexpr long kConnectTimeoutSeconds = 10;
// A server that sends less than a byte a second for this long is taken for dead.
constexpr long kLowSpeedBytes = 1;
constexpr long kLowSpeedSeconds = 30;
// Bodies kept in memory are small data; anything larger belongs in a download.
constexpr size_t kMaxBodyBytes = size_t{64} << 20;
// The longest the worker sleeps; wake-ups and curl's own timers usually end a wait sooner.
constexpr int kPollMilliseconds = 1000;

constexpr char kAborted[] = "aborted";

}  // namespace

// Owns every transfer: the multi handle, the easy handles, the bodies being received and the
// open part files. Only its thread touches them; the other threads hand it requests through
// the pending list and wake it.
class WebRequest::Worker {
public:
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // The process's one worker, made on first use; Stop joins it, and process exit stops it.
    static void Submit(std::shared_ptr<WebRequest> request);
    static void WakeCurrent();
    static void Stop();

private:
    // TakeOut moves the worker out under the lock but leaves its destruction, which joins the
    // thread, to the caller after the lock is released. The destructor drops the returned pointer
    // at once, so the join happens there at process exit. A second TakeOut yields null.
    struct Slot {
        std::mutex mutex;
        std::unique_ptr<Worker> worker;
        ~Slot() { TakeOut(); }
        std::unique_ptr<Worker> TakeOut() {
            std::lock_guard lock(mutex);
            return std::move(worker);
        }
    };
    // Held through unique_ptr because curl keeps raw pointers to the struct and to errorText; the
    // address must stay the same while active_ grows or shrinks.
    struct Transfer {
        std::shared_ptr<WebRequest> request;
        CURL* easy = nullptr;
        std::FILE* out = nullptr;
        std::filesystem::path partFile;
        std::string body;
        // Lets Complete tell the size limit from a disk error, since curl sees both as a short
        // return from OnWrite.
        bool tooLarge = false;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    static Slot& slot();
    void Add(std::shared_ptr<WebRequest> request);
    void Wake() { curl_multi_wakeup(multi_); }
    void Run();
    void Begin(const std::shared_ptr<WebRequest>& request);
    void Complete(Transfer& transfer, CURLcode code);
    // Stops a transfer that is not complete: its part file goes away.
    void Abandon(Transfer& transfer, const std::string& reason);
    void Release(Transfer& transfer);
    static std::string CloseAndPlace(Transfer& transfer, bool keep);

    static size_t OnWrite(char* data, size_t size, size_t count, void* user);
    static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded,
                          curl_off_t uploadTotal, curl_off_t uploaded);

    CURLM* multi_ = nullptr;
    // Used without a lock: it belongs to the worker thread, and the destructor touches it only
    // after joining that thread.
    std::vector<std::unique_ptr<Transfer>> active_;

    // Guards pending_ and stopping_, the two members that other threads share with Run.
    std::mutex mutex_;
    std::vector<std::shared_ptr<WebRequest>> pending_;
    bool stopping_ = false;

    std::thread thread_;
};

WebRequest::Worker::Slot& WebRequest::Worker::slot() {
    static Slot instance;
    return instance;
}

void WebRequest::Worker::Submit(std::shared_ptr<WebRequest> request) {
    Slot& current = slot();
    // Held through Add, so that Stop cannot take the worker away between finding it and handing it
    // the request. The order is the slot's mutex first, then the worker's own.
    std::lock_guard lock(current.mutex);
    if (!current.worker) {
        current.worker = std::make_unique<Worker>();
    }
    current.worker->Add(std::move(request));
}

// Does not create a worker when there is none: without one no transfer is running. The wake spares
// an abort the rest of the current poll, up to a second.
void WebRequest::Worker::WakeCurrent() {
    Slot& current = slot();
    std::lock_guard lock(current.mutex);
    if (current.worker) {
        current.worker->Wake();
    }
}

void WebRequest::Worker::Stop() {
    // Joined outside the lock, so that a request made meanwhile gets a new worker.
    std::unique_ptr<Worker> stopping = slot().TakeOut();
}

WebRequest::Worker::Worker() {
    static std::once_flag globalInit;
    // Workers can be made again after Stop, but curl's global set-up runs once per process and
    // before the first multi handle.
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
}

// The order matters: flag, wake, join, and only then the lists, which Run might otherwise still be
// using. The multi handle goes last because Abandon removes easy handles from it.
WebRequest::Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    Wake();
    thread_.join();
    for (auto& transfer : active_) {
        Abandon(*transfer, kAborted);
    }
    active_.clear();
    for (auto& request : pending_) {
        request->Finish(Result::CONNECTION_ERROR, 0, kAborted, {});
    }
    curl_multi_cleanup(multi_);
}

void WebRequest::Worker::Add(std::shared_ptr<WebRequest> request) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(request));
    }
    // curl remembers a wake-up that arrives while nobody is polling and ends the next poll at
    // once, so a request added between the swap and the poll does not wait for the time-out.
    Wake();
}

void WebRequest::Worker::Run() {
    for (;;) {
        std::vector<std::shared_ptr<WebRequest>> arrived;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
            // Takes the whole list in one step, so callers are not held up while files are opened
            // and handles set up.
            arrived.swap(pending_);
        }
        // Aborts first: a part file given up must be gone before a new download of the same
        // file opens it.
        std::erase_if(active_, [this](const std::unique_ptr<Transfer>& transfer) {
            if (!transfer->request->abortRequested_.load()) {
                return false;
            }
            Abandon(*transfer, kAborted);
            return true;
        });
        for (auto& request : arrived) {
            Begin(request);
        }

        int running = 0;
        // Moves the transfers forward without blocking; OnWrite and OnProgress run inside this
        // call, on this thread.
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            auto found = std::find_if(active_.begin(), active_.end(), [&](const auto& transfer) {
                return transfer->easy == message->easy_handle;
            });
            if (found != active_.end()) {
                // Moved out before the erase so that the transfer outlives its place in the list;
                // it is freed at the end of this block, after Complete.
                std::unique_ptr<Transfer> transfer = std::move(*found);
                active_.erase(found);
                Complete(*transfer, message->data.result);
            }
        }
        curl_multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

void WebRequest::Worker::Begin(const std::shared_ptr<WebRequest>& request) {
    if (request->abortRequested_.load()) {
        request->Finish(Result::CONNECTION_ERROR, 0, kAborted, {});
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    if (!request->file_.empty()) {
        transfer->partFile = request->file_;
        transfer->partFile += ".part";
        std::string error;
        transfer->out = SafeFile::Create(transfer->partFile, error);
        if (!transfer->out) {
            request->Finish(Result::CONNECTION_ERROR, 0, error, {});
            return;
        }
    }
    static const std::string userAgent = "colorbook/" + ApplicationInfo::version();
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, kNoProxyHosts);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    if (CURLMcode added = curl_multi_add_handle(multi_, easy); added != CURLM_OK) {
        transfer->easy = nullptr;
        curl_easy_cleanup(easy);
        Abandon(*transfer, curl_multi_strerror(added));
        return;
    }
    active_.push_back(std::move(transfer));
}

void WebRequest::Worker::Complete(Transfer& transfer, CURLcode code) {
    WebRequest& request = *transfer.request;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    Result result = Result::SUCCESS;
    std::string error;
    // Checked before the curl code, which would merely report a failed write.
    if (transfer.tooLarge) {
        result = Result::CONNECTION_ERROR;
        error = "response larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result = Result::CONNECTION_ERROR;
        error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
    } else if (status >= 400 || (transfer.out && status / 100 != 2)) {
        // A 404 is an error for both kinds of request. A final 304 is an error for a download, as
        // 304 / 100 is 3, but a success for an in-memory request.
        result = Result::PROTOCOL_ERROR;
        error = "HTTP " + std::to_string(status);
    }
    // An abort that came in while the transfer was finishing still wins: whoever gave it up
    // may already be fetching the same file again.
    if (request.abortRequested_.load()) {
        Abandon(transfer, kAborted);
        return;
    }
    // The file is in place before Finish publishes the result, so whoever sees the request done
    // can open it. A failed close or rename turns a success into an error but does not replace an
    // earlier one.
    if (std::string failed = CloseAndPlace(transfer, result == Result::SUCCESS);
        !failed.empty() && result == Result::SUCCESS) {
        result = Result::CONNECTION_ERROR;
        error = std::move(failed);
    }
    Release(transfer);
    // Status and received text go along with an error too, so the body of a 404 page can be read.
    request.Finish(result, status, std::move(error), std::move(transfer.body));
}

void WebRequest::Worker::Abandon(Transfer& transfer, const std::string& reason) {
    CloseAndPlace(transfer, false);
    Release(transfer);
    transfer.request->Finish(Result::CONNECTION_ERROR, 0, reason, {});
}

void WebRequest::Worker::Release(Transfer& transfer) {
    if (transfer.easy) {
        curl_multi_remove_handle(multi_, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
}

// Returns an empty string unless the file was to be kept and could not be. Closing flushes
// buffered bytes, so a full disk may show only here; its result therefore decides whether the
// rename is tried.
std::string WebRequest::Worker::CloseAndPlace(Transfer& transfer, bool keep) {
    if (!transfer.out) {
        return {};
    }
    const bool closed = std::fclose(transfer.out) == 0;
    transfer.out = nullptr;
    std::error_code ec;
    if (keep && closed) {
        std::filesystem::rename(transfer.partFile, transfer.request->file_, ec);
        if (!ec) {
            return {};
        }
    }
    std::filesystem::remove(transfer.partFile, ec);
    return keep ? "cannot write " + transfer.request->file_.string() : std::string();
}

// Returning anything other than the byte count makes curl end the transfer with a write error.
size_t WebRequest::Worker::OnWrite(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.out) {
        if (std::fwrite(data, 1, bytes, transfer.out) != bytes) {
            return 0;
        }
    } else {
        // The limit is 67108864 bytes: a body that reaches it exactly passes, and the chunk that
        // would exceed it is refused whole.
        if (transfer.body.size() + bytes > kMaxBodyBytes) {
            transfer.tooLarge = true;
            return 0;
        }
        transfer.body.append(data, bytes);
    }
    // The size is known once the headers are in; publishing it before the bytes means a
    // reader that sees bytes also sees what they are a share of.
    if (transfer.request->expectedBytes_.load(std::memory_order_relaxed) == 0) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) ==
                CURLE_OK &&
            length > 0) {
            transfer.request->expectedBytes_.store(static_cast<uint64_t>(length),
                                                   std::memory_order_relaxed);
        }
    }
    // The release pairs with the acquire in downloadProgress, which makes the expected size stored
    // above visible along with these bytes.
    transfer.request->downloadedBytes_.fetch_add(bytes, std::memory_order_release);
    return bytes;
}

int WebRequest::Worker::OnProgress(void* user, curl_off_t downloadTotal, curl_off_t, curl_off_t,
                                   curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (downloadTotal > 0) {
        transfer.request->expectedBytes_.store(static_cast<uint64_t>(downloadTotal),
                                               std::memory_order_relaxed);
    }
    // Zero lets the transfer go on; aborts are handled in Run, not here.
    return 0;
}

WebRequest::WebRequest(std::string url, std::filesystem::path file)
    : url_(std::move(url)), file_(std::move(file)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return Start(std::shared_ptr<WebRequest>(new WebRequest(std::move(url), {})));
}

std::shared_ptr<WebRequest> WebRequest::Download(std::string url, std::filesystem::path file) {
    // Begin takes an empty path to mean an in-memory body, so the case is refused here. No other
    // thread knows the request yet, which makes calling Finish from this one sound.
    if (file.empty()) {
        auto request = std::shared_ptr<WebRequest>(new WebRequest(std::move(url), {}));
        request->Finish(Result::CONNECTION_ERROR, 0, "no file to download into", {});
        return request;
    }
    return Start(std::shared_ptr<WebRequest>(new WebRequest(std::move(url), std::move(file))));
}

std::shared_ptr<WebRequest> WebRequest::Start(std::shared_ptr<WebRequest> request) {
    if (offline_.load()) {
        request->Finish(Result::CONNECTION_ERROR, 0, kOffline, {});
        return request;
    }
    Worker::Submit(request);
    return request;
}

void WebRequest::SetOffline(bool offline) {
    offline_.store(offline);
}

void WebRequest::Shutdown() {
    Worker::Stop();
}

float WebRequest::downloadProgress() const {
    if (isDone()) {
        return 1;
    }
    // Read before the expected size, so that the size seen is at least as recent as the bytes.
    // With 250 of 1000 bytes the result is 0.25.
    const uint64_t downloaded = downloadedBytes_.load(std::memory_order_acquire);
    const uint64_t expected = expectedBytes_.load(std::memory_order_relaxed);
    if (expected == 0) {
        return 0;
    }
    return downloaded >= expected ? 1.0f
                                  : static_cast<float>(static_cast<double>(downloaded) /
                                                       static_cast<double>(expected));
}

void WebRequest::Abort() {
    if (isDone()) {
        return;
    }
    // Stored before the wake-up, so the loop turn it causes finds the flag set.
    abortRequested_.store(true);
    Worker::WakeCurrent();
}

WaitAwaiter WebRequest::Wait() const {
    // The condition holds a shared reference, which keeps the request alive while a routine waits
    // on it.
    return WaitUntil([self = shared_from_this()] { return self->isDone(); });
}

void WebRequest::Finish(Result result, long responseCode, std::string error, std::string text) {
    // Plain members are written first and done_ last with release order; readers go through
    // isDone, whose acquire makes these writes visible.
    result_ = result;
    responseCode_ = responseCode;
    error_ = std::move(error);
    text_ = std::move(text);
    done_.store(true, std::memory_order_release);
}

}  // namespace engine
