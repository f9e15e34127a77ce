/*
 * Checks the text form of a bundle reference, whose fields are joined by percent signs: type,
 * base, name, version and an optional size. One test writes a reference, parses it and writes it
 * again; the other feeds Parse a table of irregular texts. Too few fields reject the text, while a
 * bad number only falls back to a default.
 */
#include "protocol/BundleReference.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace protocol {

namespace {

TEST(BundleReferenceTest, WritesWhatTheGameReadsBack) {
    BundleReference reference;
    reference.base = "http://127.0.0.1:7102/bundles/";
    reference.name = "music.16x9";
    reference.version = 7;
    // One more than 20 MiB; it must come out as whole digits, with no exponent or rounding.
    reference.size = 20971521;
    const std::string text = reference.ToString();
    EXPECT_EQ(text, "ab%http://127.0.0.1:7102/bundles/%music.16x9%7%20971521");

    const std::optional<BundleReference> read = BundleReference::Parse(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, "ab");
    EXPECT_EQ(read->base, reference.base);
    EXPECT_EQ(read->name, reference.name);
    EXPECT_EQ(read->version, 7u);
    EXPECT_EQ(read->size, 20971521.0);
    EXPECT_EQ(read->ToString(), text);

    // Without a size its separator goes too, so the text ends after the version.
    reference.size.reset();
    EXPECT_EQ(reference.ToString(), "ab%http://127.0.0.1:7102/bundles/%music.16x9%7");
}

TEST(BundleReferenceTest, ReadsMalformedFieldsAsTheLoaderExpects) {
    struct Case {
        std::string text;
        bool parses;
        uint32_t version;
        std::optional<double> size;
    };
    // Fewer than four fields do not parse. A version of x or -1 reads as 0, and so does a size of
    // -5, nan or 12kb. A sixth field leaves the size absent, yet the version 2 is still read.
    const std::vector<Case> cases = {
        {"ab%base%name", false, 0, std::nullopt},
        {"", false, 0, std::nullopt},
        {"ab%base%name%3", true, 3, std::nullopt},
        {"sb%base%name%x%100", true, 0, 100},
        {"ab%base%name%-1%1.5", true, 0, 1.5},
        {"ab%base%name%2%-5", true, 2, 0},
        {"ab%base%name%2%nan", true, 2, 0},
        {"ab%base%name%2%12kb", true, 2, 0},
        {"ab%base%name%2%100%extra", true, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<BundleReference> read = BundleReference::Parse(c.text);
        ASSERT_EQ(read.has_value(), c.parses) << c.text;
        if (read) {
            EXPECT_EQ(read->version, c.version) << c.text;
            EXPECT_EQ(read->size, c.size) << c.text;
        }
    }
}

}  // namespace

}  // namespace protocol
