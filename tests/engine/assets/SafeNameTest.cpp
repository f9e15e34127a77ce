#include "engine/assets/SafeName.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(SafeNameTest, AcceptsOnlyPlainFileNames) {
    struct Case {
        std::string name;
        bool safe;
    };
    const Case cases[] = {
        {"animals", true},
        {"music.16x9", true},
        {"0_animals_outline", true},
        {"a-b_c.D9", true},
        {"x.", true},
        {std::string(128, 'a'), true},
        {"", false},
        {".hidden", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"x y", false},
        {std::string(129, 'a'), false},
        {"%", false},
        {"a%2e", false},
        {"c:", false},
        {"\xd0\xba\xd0\xbe\xd1\x82", false},
        {std::string("a\0b", 3), false},
        {"tab\t", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeName::IsSafe(c.name), c.safe) << '"' << c.name << '"';
    }
}

TEST(SafeNameTest, AcceptsOnlyHttpAddressesWithAHost) {
    struct Case {
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {"http://example.org/bundles/", true},
        {"https://cdn.example.org/Linux/animals.16x9", true},
        {"HTTPS://example.org", true},
        {"http://127.0.0.1:8080/a?b=c#d", true},
        {"http://[::1]:8080/", true},
        {"http://localhost", true},
        {"", false},
        {"http://", false},
        {"https:///path", false},
        {"http://:80/", false},
        {"http://.../", false},
        {"http://host:port/", false},
        {"http://host:/", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org/x", false},
        {"javascript:alert(1)", false},
        {"example.org/x", false},
        {"//example.org/x", false},
        {"http:/example.org", false},
        {"http://user:pass@example.org/", false},
        {"http://exa mple.org/", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n", false},
        {"http://ex%61mple.org/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeName::IsDownloadUrl(c.url), c.ok) << '"' << c.url << '"';
    }
}

}  // namespace
}  // namespace engine
