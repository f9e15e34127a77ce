/*
 * Checks how a complaint's date text becomes a short local time and how support text is trimmed.
 * The date cases run under a time zone put in place for the test, because text with a Z or an
 * offset is converted to local time while text without one is shown as it stands. Text that is no
 * complete, valid date and time gives an empty string.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "game/support/ComplaintDate.h"
#include "game/support/SupportText.h"

namespace game {

namespace {

// A fixed local zone, three hours east of UTC, for the length of a test.
class LocalZone {
public:
    explicit LocalZone(const char* zone) {
        // Copied at once, since setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    // Empty when TZ was unset, which differs from TZ set to an empty string.
    std::optional<std::string> old_;
};

TEST(ComplaintDateTest, ShowsHoursMinutesDayAndMonth) {
    // POSIX counts offsets westward, so minus three means UTC+3.
    const LocalZone zone("XYZ-3");
    struct Case {
        const char* text;
        const char* shown;
    };
    // With +02:00, 14:07 is 12:07 UTC and shows as 15:07; with -0130 it is 15:37 UTC and shows as
    // 18:37.
    for (const Case& c : {
             Case{"2021-03-05T14:07:00", "14:07 05.03"},
             Case{"2021-03-05T14:07", "14:07 05.03"},
             Case{"2021-03-05 14:07:59.123", "14:07 05.03"},
             Case{"2021-03-05T14:07:00Z", "17:07 05.03"},
             Case{"2021-12-31T22:30:00Z", "01:30 01.01"},
             Case{"2021-03-05T14:07:00+02:00", "15:07 05.03"},
             Case{"2021-03-05T14:07:00-0130", "18:37 05.03"},
             Case{"2024-02-29T00:00:00", "00:00 29.02"},
             Case{"", ""},
             Case{"yesterday", ""},
             Case{"2021-02-29T10:00:00", ""},
             Case{"2021-13-01T10:00:00", ""},
             Case{"2021-03-05T24:00:00", ""},
             Case{"2021-03-05T14:07:00 trailing", ""},
             Case{"2021-03-05T14:07:00+25:00", ""},
             Case{"2021-03-05", ""},
             Case{"2021-03-05T14:7", ""},
         }) {
        EXPECT_EQ(ComplaintDate::Format(c.text), c.shown) << c.text;
    }
}

TEST(SupportTextTest, TrimsOnlyBlanksAtEitherEnd) {
    EXPECT_EQ(SupportText::Trim(" \t\r\n a b \n"), "a b");
    EXPECT_EQ(SupportText::Trim(" \n\t "), "");
    EXPECT_EQ(SupportText::Trim("\xC2\xA0x"), "\xC2\xA0x") << "only ASCII blanks are trimmed";
}

}  // namespace

}  // namespace game
