/*
 * Follows a request for a book's bundle address to one of its two ends: a JSON envelope broadcast
 * for sending, or an address broadcast straight back to the listeners. The fixture records both in
 * separate lists, so a test can show that one path was taken and the other was not. Reachability
 * is set by writing the checker's flags, and the results are read right after the call without
 * stepping a frame.
 */
#include "game/events/CommandEvents.h"
#include "game/net/ItemBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/app/StartSceneBuilder.h"
#include "game/content/ConfigStorage.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/InternetChecker.h"
#include "game/screen/ResolutionsController.h"
#include "protocol/BookInfo.h"
#include "protocol/CommandEnums.h"
#include "tests/support/LogCapture.h"

namespace game {

namespace {

// Book bundle addresses: asked of the server while it is reachable, answered locally otherwise
// and always for the packaged book. The buffer is wired to the configuration store as the start
// scene wires it, and the store's answers are recorded.
class ItemBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        StartSceneBuilder::SetItemBufferHooks();
        auto* checkerObject = engine::GameObject::Create("InternetChecker");
        // The object is not activated in these tests. The static Instance is filled in by hand
        // below, and SetServer writes the flags directly.
        checkerObject->SetActive(false);
        checker = checkerObject->AddComponent<InternetChecker>();
        InternetChecker::Instance = checker;
        auto* configObject = engine::GameObject::Create("Config");
        configObject->SetActive(false);
        config = configObject->AddComponent<ConfigStorage>();
        ConfigStorage::Instance = config;
        // The cache needs a value before it can be dereferenced on the next line. With "music" as
        // its one entry, "dinosaurs" is a book the store does not know.
        config->bookInfoCache.emplace();
        (*config->bookInfoCache)["music"] = protocol::BookInfo{"music", "ab%h%music.4x3%2", {}};

        Messenger<std::string>::AddListener(
            CONNECTION_EVENT::SEND_MESSAGE,
            [this](const std::string& envelope) { sent.push_back(envelope); });
        Messenger<std::string>::AddListener(
            protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE,
            [this](const std::string& url) { answers.push_back(url); });
    }
    void TearDown() override {
        // The static pointers would otherwise still refer to this test's components when the next
        // test starts.
        InternetChecker::Instance = nullptr;
        ConfigStorage::Instance = nullptr;
        MessengerInternal::Reset();
    }
    void SetServer(bool reachable) {
        checker->availableInternet = reachable;
        checker->availableServer = reachable;
    }
    static std::string Suffix() { return ResolutionsController::GetCurrResolutionSufixName(); }

    engine::Application app;
    LogCapture log;
    InternetChecker* checker = nullptr;
    ConfigStorage* config = nullptr;
    std::vector<std::string> sent;
    std::vector<std::string> answers;
};

TEST_F(ItemBufferTest, ReachableServerIsAskedWithTheScreenClassSuffix) {
    SetServer(true);
    ItemBuffer::RequestBundleURL("music");
    ASSERT_EQ(sent.size(), 1u);
    // The data field is a string that itself holds JSON, so the book name carries its own escaped
    // quotes inside the envelope.
    EXPECT_EQ(sent[0],
              "{\"commandFamily\":5,\"command\":206,\"data\":\"\\\"music" + Suffix() + "\\\"\"}");
    EXPECT_TRUE(answers.empty());
}

TEST_F(ItemBufferTest, PackagedBookAndOfflineRequestsAreAnsweredLocally) {
    SetServer(true);
    // Nothing may be sent here although the server is reachable, because "animals" is the packaged
    // book.
    ItemBuffer::RequestBundleURL("animals");
    SetServer(false);
    // The cached address of "music" comes back exactly as stored, with no suffix added. The
    // unknown "dinosaurs" is answered with an empty string, so its listener still hears something.
    ItemBuffer::RequestBundleURL("music");
    ItemBuffer::RequestBundleURL("dinosaurs");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(answers,
              (std::vector<std::string>{ConfigStorage::PackagedBundleUrl("animals" + Suffix()),
                                        "ab%h%music.4x3%2", ""}));

    // Without a store there is no answer at all, not even an empty one, so the count stays at
    // three.
    ConfigStorage::Instance = nullptr;
    ItemBuffer::RequestBundleURL("music");
    EXPECT_EQ(answers.size(), 3u) << "nobody to answer";
}

TEST_F(ItemBufferTest, AddressListRequestAppendsTheSuffixToEveryBook) {
    ItemBuffer::RequestBundleURLs({"music", "monster"});
    ASSERT_EQ(sent.size(), 1u);
    // The list is a JSON array packed into a string, in the order of the request. Searching for
    // this fragment leaves the other fields of the envelope open.
    EXPECT_NE(sent[0].find("[\\\"music" + Suffix() + "\\\",\\\"monster" + Suffix() + "\\\"]"),
              std::string::npos)
        << sent[0];
}

}  // namespace

}  // namespace game
