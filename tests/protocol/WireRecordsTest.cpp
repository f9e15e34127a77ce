// The records that cross the wire or a file, read and written again through the mapper.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/AmplitudeEventView.h"
#include "protocol/BookInfo.h"
#include "protocol/BugReportView.h"
#include "protocol/ComplaintDetailView.h"
#include "protocol/JsonHelper.h"
#include "protocol/OneSignalSettingsView.h"
#include "protocol/OneSignalView.h"
#include "protocol/PageAttendanceModel.h"
#include "protocol/PaletteDataView.h"
#include "protocol/PopupInfoView.h"
#include "protocol/PopupView.h"
#include "protocol/SceneBundleInfo.h"
#include "protocol/UserColoringSessionModel.h"
#include "protocol/UserStatActionModel.h"

namespace protocol {

namespace {

// One row of the table: a text to read, the text expected after writing it again, and the
// conversion between them.
struct RecordCase {
    std::string name;
    // Hides the record type behind a common signature, so that records of different types, and
    // lists of them, fit in one table.
    std::function<std::string(const std::string&)> roundTrip;
    // Members shuffled, one unknown member and at least one missing.
    std::string received;
    // Declaration order, missing members at their defaults.
    std::string written;
};

// Naming T in the table picks the type that is read and written; T may also be a vector, as for
// PopupInfoView.
template <typename T>
std::string RoundTrip(const std::string& text) {
    // The optional is dereferenced without a check, so the text must not be empty or a JSON null.
    // Malformed text throws out of ToObject and fails the test.
    return JsonHelper::ToJson(*JsonHelper::ToObject<T>(text));
}

}  // namespace

// The comparison is on whole strings, so moving or renaming a field in one of these records, or
// changing a default, shows up here as a changed text.
TEST(WireRecordsTest, ReadAndWrittenInDeclarationOrder) {
    // For BookInfo the received text has pages first, an unknown version and no bundleURL. Written
    // again, bookName comes first, bundleURL is an empty string and version is gone. The same
    // holds inside lists: the second PopupInfoView has only a type and gains a priority of 0.
    // Times such as 1700000000123 do not fit in 32 bits and must come back unchanged, and escaped
    // letters are decoded on reading and escaped again on writing.
    const std::vector<RecordCase> cases = {
        {"BookInfo", RoundTrip<BookInfo>,
         R"({"pages":["0_music","1_music"],"version":3,"bookName":"music"})",
         R"({"bookName":"music","bundleURL":"","pages":["0_music","1_music"]})"},
        {"SceneBundleInfo", RoundTrip<SceneBundleInfo>, R"({"urls":["ab%b%n%1"],"x":null})",
         R"({"sceneName":"","urls":["ab%b%n%1"]})"},
        {"PaletteDataView", RoundTrip<PaletteDataView>,
         R"({"instruments":[{"openPaintingTextures":[1,2],"strInstrumentType":"pencil",)"
         R"("openColors":["FF0000"],"unknown":true}]})",
         R"({"instruments":[{"strInstrumentType":"pencil","openColors":["FF0000"],)"
         R"("closedColors":[],"openPaintingTextures":[1,2],"closedPaintingTextures":[]}]})"},
        {"PopupInfoView", RoundTrip<std::vector<PopupInfoView>>,
         R"([{"priority":5,"type":7,"name":"support"},{"type":2}])",
         R"([{"type":7,"priority":5},{"type":2,"priority":0}])"},
        {"PopupView", RoundTrip<PopupView>,
         R"({"prefabUrl":"ab%b%popups%2#gift","type":14,"popup_creation_time":63800000000000,)"
         R"("extra":{}})",
         R"({"popup_creation_time":63800000000000,"allowedIfBanned":false,"priority":0,)"
         R"("type":14,"prefabUrl":"ab%b%popups%2#gift"})"},
        {"OneSignalView", RoundTrip<OneSignalView>, R"({"token":"t","extra":1})",
         R"({"oneSignalId":"","token":"t"})"},
        {"OneSignalSettingsView", RoundTrip<OneSignalSettingsView>,
         R"({"coloringEntriesCountToInitPush":3,"pushInParentsPage":true,"other":0})",
         R"({"pushInStartApp":false,"pushInParentsPage":true,"pushInColoringEntriesCount":false,)"
         R"("coloringEntriesCountToInitPush":3})"},
        {"BugReportView", RoundTrip<BugReportView>,
         R"({"canCreateComplaint":true,"closedComplaints":[{"time":"2024-05-01 10:00",)"
         R"("status":2,"compId":12,"topic":"Colors","seen":true}]})",
         R"({"openedComplaints":[],"closedComplaints":[{"compId":12,"topic":"Colors",)"
         R"("status":2,"time":"2024-05-01 10:00"}],"canCreateComplaint":true})"},
        {"ComplaintDetailView", RoundTrip<ComplaintDetailView>,
         R"({"messages":[{"my":true,"text":"\u041f\u0440\u0438","author":"me"}],"id":1})",
         R"({"messages":[{"text":"\u041f\u0440\u0438","date":"","my":true}]})"},
        {"PageAttendanceModel", RoundTrip<std::vector<PageAttendanceModel>>,
         R"([{"coloringName":"3_music","eventTime":1700000000123,"id":4}])",
         R"([{"category":0,"eventTime":1700000000123,"coloringName":"3_music"}])"},
        {"UserStatActionModel", RoundTrip<UserStatActionModel>, R"({"eventTime":-1,"x":1})",
         R"({"actionId":0,"eventTime":-1})"},
        {"UserColoringSessionModel", RoundTrip<UserColoringSessionModel>,
         R"({"endColoringTime":1700000000999,"x":1})",
         R"({"startColoringTime":0,"endColoringTime":1700000000999})"},
        {"AmplitudeEventView", RoundTrip<AmplitudeEventView>,
         R"({"eventParams":["animals","\u00e9"],"x":1})",
         R"({"amplitudeEventId":0,"eventParams":["animals","\u00e9"]})"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each record that differs, by
    // its name.
    for (const RecordCase& c : cases) {
        EXPECT_EQ(c.roundTrip(c.received), c.written) << c.name;
    }
}

// These records are built by position, without field names, so the order of declaration matters to
// the code that fills them as well as to the JSON.
TEST(WireRecordsTest, AggregatesTakeTheirFieldsInDeclarationOrder) {
    const PageAttendanceModel visit{2, 1700000000000, "5_dinosaurs"};
    EXPECT_EQ(JsonHelper::ToJson(std::vector<PageAttendanceModel>{visit}),
              R"([{"category":2,"eventTime":1700000000000,"coloringName":"5_dinosaurs"}])");
    // Both fields are numbers, so swapping their declarations would still compile and silently
    // exchange start and end; the text below would catch it. The end of -1 is written like any
    // other value, not left out.
    const UserColoringSessionModel open{1700000000000, -1};
    EXPECT_EQ(JsonHelper::ToJson(open),
              R"({"startColoringTime":1700000000000,"endColoringTime":-1})");
}

}  // namespace protocol
