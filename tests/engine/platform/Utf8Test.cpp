#include "engine/platform/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8Test, AcceptsShortestFormsOnly) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"plain ascii", true},
        {"\xd0\x9a\xd0\xbe\xd1\x82", true},      // Cyrillic
        {"\xf0\x9f\x90\xb1", true},              // outside the first plane
        {"\xf4\x8f\xbf\xbf", true},              // U+10FFFF
        {"\xff", false},                         // never a UTF-8 byte
        {"\x80", false},                         // a lone continuation byte
        {"\xc3", false},                         // cut short
        {"\xc0\xaf", false},                     // overlong slash
        {"\xe0\x80\xaf", false},                 // overlong, three bytes
        {"\xed\xa0\x80", false},                 // a surrogate
        {"\xf4\x90\x80\x80", false},             // above U+10FFFF
        {"ok\xe2\x82", false},                   // cut short at the end
        {std::string("nul\0inside", 10), true},  // NUL is a character
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(Utf8::IsValid(text), valid) << testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace engine
