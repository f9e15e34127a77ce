/*
 * Checks Base64::Encode and Base64::Decode in both directions on fixed pairs, then checks that
 * Decode turns down text that is not canonical.
 */
#include "engine/platform/Base64.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Base64Test, EncodesAndDecodesTheStandardAlphabetWithPadding) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"\xff\xfe\xfd", "//79"},
        {std::string("\0\x01", 2), "AAE="},
    };
    for (const auto& [raw, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(raw), encoded);
        EXPECT_EQ(Base64::Decode(encoded), raw) << encoded;
    }
}

// Zh== is refused because h stands for 33, binary 100001, and the low four bits are left over
// after one byte and must be zero.
TEST(Base64Test, RefusesWhatIsNotCanonicalBase64) {
    for (const char* bad :
         {"Zg", "Zg=", "Z===", "Zh==", "Zm9v\n", "Zm 9", "Zg==Zg==", "@@@@", "Zm8=Zm8="}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
}

}  // namespace
}  // namespace engine
