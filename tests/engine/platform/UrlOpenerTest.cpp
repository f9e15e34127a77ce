#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace engine {

namespace {

TEST(UrlOpenerTest, OnlyHttpAndHttpsAddressesThatParseAreHandedOn) {
    struct Case {
        const char* url;
        bool opens;
    };
    const std::string tooLong = "https://example.org/" + std::string(3000, 'a');
    for (const Case& c : {Case{"https://example.org/privacy", true},
                          Case{"http://example.org", true},
                          Case{"HTTPS://Example.org/a?b=c#d", true},
                          Case{"https://[::1]:8080/x", true},
                          Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false},
                          Case{"ftp://example.org", false},
                          Case{"market://details?id=x", false},
                          Case{"https://", false},
                          Case{"https:///path", false},
                          Case{"https://user:secret@example.org/", false},
                          Case{"https://exa mple.org", false},
                          Case{"https://example.org/\n--help", false},
                          Case{"-https://example.org", false},
                          Case{"", false},
                          Case{tooLong.c_str(), false}}) {
        SCOPED_TRACE(std::string(c.url).substr(0, 60));
        std::vector<std::string> opened;
        UrlOpener::SetHandler([&opened](const std::string& url) { opened.push_back(url); });
        LogCapture log;
        EXPECT_EQ(UrlOpener::Open(c.url), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(log.CountContaining(LogType::WARNING, "only http and https addresses"),
                  c.opens ? 0u : 1u);
    }
    UrlOpener::SetHandler(nullptr);
}

}  // namespace

}  // namespace engine
