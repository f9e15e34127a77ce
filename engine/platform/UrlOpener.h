#pragma once
// Opens web addresses in the desktop's browser. Only http and https addresses that parse are
// opened; anything else is logged and refused, so no address can start a program or a file.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
public:
    // What opening does with an address that passed the check; headless runs and tests put
    // their own in place of the browser.
    using Handler = std::function<void(const std::string& url)>;

    static bool IsOpenable(std::string_view url);
    // True when the address was handed on.
    static bool Open(std::string_view url);
    // An empty handler brings the browser back.
    static void SetHandler(Handler handler);

private:
    static void OpenInBrowser(const std::string& url);

    static inline Handler handler_;
};

}  // namespace engine
