/*
 * Checks a web address and passes it to a handler or to the desktop's opener. Open runs IsOpenable
 * first, so both ways out receive only addresses that passed. The handler is shared by all callers
 * and stays in place until SetHandler replaces it.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {

constexpr size_t kMaxLength = 2048;

// The prefix must be given in lower case, since only the text's characters are lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

// Colons and brackets allow ports and IPv6 addresses such as [::1]:80.
bool IsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
           c == ':' || c == '[' || c == ']';
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
    if (url.empty() || url.size() > kMaxLength) {
        return false;
    }
    // Refuses spaces, control characters and DEL; bytes above 0x7F pass this test.
    const bool printable = std::all_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte != 0x7F;
    });
    if (!printable) {
        return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    const size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    // A user name or password in the address is not ours to hand on.
    if (host.empty() || host.find('@') != std::string_view::npos) {
        return false;
    }
    return std::all_of(host.begin(), host.end(), IsHostCharacter) && host.front() != '.' &&
           host.front() != ':';
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Warning("Not opening the address \"" + std::string(url.substr(0, 200)) +
                     "\": only http and https addresses are opened");
        return false;
    }
    const std::string address(url);
    Log::Info("Opening " + address);
    if (handler_) {
        handler_(address);
    } else {
        OpenInBrowser(address);
    }
    return true;
}

void UrlOpener::SetHandler(Handler handler) {
    handler_ = std::move(handler);
}

void UrlOpener::OpenInBrowser(const std::string& url) {
    // The address is one argument of the desktop's opener, never a shell line.
    std::string program = "xdg-open";
    std::string argument = url;
    // The argument list needs writable, null-terminated strings, hence the local copies, and ends
    // with a null pointer.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Could not start xdg-open to open " + url);
        return;
    }
    // A finished child stays in the process table until it is waited for. A detached thread does
    // the waiting, so the caller goes on at once.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
}

}  // namespace engine
