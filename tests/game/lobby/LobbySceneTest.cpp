/*
 * Runs the lobby scene from its own builder, one fixed frame at a time, and checks how the
 * carousel scrolls, opens books, freezes and animates its figures. A start scene first brings up
 * the book content and the audio, then OpenLobby loads the lobby on a chosen book. Taps and drags
 * are handed straight to the components' pointer handlers. What the lobby broadcasts in reply is
 * kept in order in one list of strings, which most tests compare as a whole, so an extra or
 * repeated message fails them too.
 */
#include "game/app/LobbySceneBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/audio/AudioScript.h"
#include "game/content/BookStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/AnimationEvent.h"
#include "game/events/AssetBundleEvent.h"
#include "game/events/HelperEvents.h"
#include "game/events/LobbyEvent.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/events/TitleEvent.h"
#include "game/lobby/BookAnimationStorage.h"
#include "game/lobby/HorizontalMainLobbyScroll.h"
#include "game/lobby/MenuItemController.h"
#include "game/lobby/TitleClickHandler.h"
#include "game/lobby/TitleData.h"
#include "game/scenes/SceneLoader.h"
#include "game/storage/PrefsStorage.h"
#include "support/LogCapture.h"
#include "support/PackageTables.h"
#include "tests/game/storage/PrefsTestFolder.h"

namespace game {

namespace {

using engine::GameObject;
using engine::LogType;

constexpr int kStartScene = 0;
// Time moves only by steps of this length, so the delays below are counted in frames and do not
// depend on how fast the machine is.
constexpr double kFrame = 1.0 / 60;

// A figure with the two animations every book's figure has, each a second long.
constexpr char kFigure[] = R"({
    "name": "figure",
    "bones": [{"name": "root"}],
    "animations": [
        {"name": "animtion_active", "duration": 1,
         "bones": [{"bone": "root", "keys": [{"time": 0}, {"time": 1, "y": 10}]}]},
        {"name": "animtion_normal", "duration": 1,
         "bones": [{"bone": "root", "keys": [{"time": 0}, {"time": 1, "rotation": 5}]}]}
    ]
})";

class LobbySceneTest : public testing::Test {
protected:
    void SetUp() override {
        // The listener table is shared by the whole process, so it is emptied before this fixture
        // adds its own listeners.
        MessengerInternal::Reset();
        UsePackageTablesInEnglish();
        app.scenes().Register(kStartScene, "StartScene", [](engine::Scene&) {
            auto* content = GameObject::Create("Content");
            // Both storages are added while the object is inactive, so each finds the other in
            // place when they wake up.
            content->SetActive(false);
            content->AddComponent<ConfigStorage>();
            content->AddComponent<BookStorage>();
            content->SetActive(true);
            auto* audio = GameObject::Create("AudioScript");
            audio->SetActive(false);
            audio->AddComponent<AudioScript>();
            audio->SetActive(true);
        });
        app.scenes().Register(LobbySceneBuilder::kBuildIndex, LobbySceneBuilder::kName,
                              [](engine::Scene& scene) { LobbySceneBuilder::Build(scene); });
        Messenger<TitleData>::AddListener(TITLE_EVENT::CHANGE_TEXT, [this](const TitleData& t) {
            heard.push_back("title " + t.titleName);
        });
        Messenger<>::AddListener(HELPER_EVENTS::USER_CHANGE_CATALOG,
                                 [this] { heard.push_back("change"); });
        Messenger<std::string>::AddListener(ANIMATION_EVENT::HIDE, [this](const std::string& key) {
            heard.push_back("hide " + key);
        });
        Messenger<std::string>::AddListener(
            SceneLoaderEvents::LOAD_CATALOG,
            [this](const std::string& key) { heard.push_back("load " + key); });

        ASSERT_TRUE(app.scenes().LoadScene(kStartScene));
        app.Step(kFrame);
        ASSERT_NE(BookStorage::Instance, nullptr);
        // Every configured book gets a bare model that holds only its key. The whole cache is
        // replaced, so nothing from elsewhere remains in it.
        std::map<std::string, BookModel> books;
        for (const std::string& key : ConfigStorage::Instance->GetBookNames()) {
            books[key].bookKey = key;
        }
        BookStorage::Instance->booksCache = books;
    }
    void TearDown() override {
        // The scenes go first, then the listeners. The lambdas from SetUp hold a pointer to this
        // fixture and must not outlive it.
        app.scenes().UnloadAll();
        MessengerInternal::Reset();
    }

    // Opens the lobby as if coming back from the book at that index.
    void OpenLobby(int32_t fromBook) {
        // The index is set before the load because the new lobby takes its starting book from it.
        // Two frames then let the carousel settle on that book.
        BookStorage::Instance->CurrIndexBook = fromBook;
        ASSERT_TRUE(app.scenes().LoadScene(LobbySceneBuilder::kBuildIndex));
        Frames(2);
        GameObject* object = GameObject::Find("Carousel");
        ASSERT_NE(object, nullptr);
        // Each visit builds a new carousel, so the pointer is fetched again; the one from an
        // earlier visit must not be used any more.
        carousel = object->GetComponent<HorizontalMainLobbyScroll>();
        ASSERT_NE(carousel, nullptr);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            app.Step(kFrame);
        }
    }
    // The half rounds to the nearest frame, so a quotient just under a whole number does not lose
    // one: 0.6 seconds is 36 frames, even if the division gives 35.999.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    static engine::Vector2 Centre(GameObject* object) {
        // The rectangle starts at a corner, so half its size is added. The cast is not checked:
        // pass only objects that have a RectTransform.
        const engine::Rect rect =
            static_cast<engine::RectTransform&>(object->transform()).WorldRect();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }
    GameObject* Item(const std::string& key) { return GameObject::Find("LobbyItem:" + key); }
    // A press and a release on the middle of the book's item, as the carousel hears them.
    void Tap(const std::string& key) {
        GameObject* item = Item(key);
        ASSERT_NE(item, nullptr) << key << " is not shown";
        engine::PointerEventData event;
        event.position = Centre(item);
        carousel->OnPointerDown(event);
        carousel->OnPointerClick(event);
    }
    std::string Middle() const {
        const auto& keys = ConfigStorage::Instance->GetBookNames();
        // A negative index turns into a huge unsigned number, so the one comparison below covers
        // both ends of the range and gives an empty name.
        const auto index = static_cast<size_t>(carousel->lastItemIndex);
        return index < keys.size() ? keys[index] : "";
    }
    void GiveEveryFigureItsData() {
        for (auto& [key, figure] : BookAnimationStorage::Instance->bookAnimationInstancesCache) {
            // A failed assertion here leaves only this helper, not the test that called it. The
            // figures have to exist already, so call this after OpenLobby.
            ASSERT_TRUE(figure->ParseData(kFigure, "figure_" + key, nullptr));
        }
    }

    // Declared before the application, so it is destroyed after it and still hears what is logged
    // while the application shuts down.
    LogCapture log;
    engine::Application app;
    HorizontalMainLobbyScroll* carousel = nullptr;
    std::vector<std::string> heard;
};

TEST_F(LobbySceneTest, ComingBackCentresTheBookLastShownAndAnIndexOutOfRangeTheFirst) {
    const std::vector<std::string>& keys = ConfigStorage::Instance->GetBookNames();
    ASSERT_EQ(keys.size(), 8u);
    struct Case {
        int32_t from;
        int32_t middle;
    };
    // With eight books, 7 is the last valid index. Both 8 and -1 lie outside the range and fall
    // back to the first book.
    for (Case c : {Case{0, 0}, Case{3, 3}, Case{6, 6}, Case{7, 7}, Case{8, 0}, Case{-1, 0}}) {
        SCOPED_TRACE("from book " + std::to_string(c.from));
        heard.clear();
        OpenLobby(c.from);
        const std::string& key = keys[static_cast<size_t>(c.middle)];
        EXPECT_EQ(carousel->lastItemIndex, c.middle);
        auto* item = Item(key);
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(Centre(item).x, 1024, 1) << "the book stands in the middle of the screen";
        EXPECT_EQ(heard, std::vector<std::string>{"title " + key})
            << "the first middle item of a visit names its title and is not a change";
    }
    EXPECT_EQ(log.Count(LogType::ERROR), 0u);
}

TEST_F(LobbySceneTest, ASideTapCentresTheBookAndATapOnTheMiddleOpensItOnce) {
    OpenLobby(0);
    heard.clear();
    Tap("music");
    EXPECT_EQ(carousel->lastItemIndex, 0) << "a side tap only starts the scroll";
    // The scroll is still at its start, so this second tap must neither open the book nor scroll
    // further. Music is at index 2, so dinosaurs at index 1 passes the middle on the way and is
    // announced as well.
    Tap("music");
    Seconds(0.5);
    Frames(2);
    EXPECT_EQ(Middle(), "music");
    EXPECT_EQ(heard,
              (std::vector<std::string>{"change", "title dinosaurs", "change", "title music"}))
        << "each book passing the middle on the way is a change";

    heard.clear();
    // The first tap starts the hide and sets bookClicked. The second tap and the click on the
    // title then find it set and do nothing.
    Tap("music");
    Tap("music");
    engine::PointerEventData onTitle;
    GameObject::Find("LobbyTitle")->GetComponent<TitleClickHandler>()->OnPointerClick(onTitle);
    EXPECT_EQ(heard, std::vector<std::string>{"hide music"});
    EXPECT_TRUE(carousel->bookClicked);
    // The load is asked for only after the hide has had its time, which is why the check above
    // heard the hide alone.
    Seconds(1);
    // This test has no SceneLoader, so "load music" is heard but nothing is loaded, and the item
    // is still there to be tapped again.
    Tap("music");
    EXPECT_EQ(heard, (std::vector<std::string>{"hide music", "load music"}))
        << "taps during and after the hide ask for nothing more";
}

TEST_F(LobbySceneTest, BackFromACatalogTheLobbyStandsOnTheBookOpened) {
    app.scenes().Register(SceneLoader::kCatalogScene, "CatalogScene", [](engine::Scene&) {});
    OpenLobby(0);
    // The loader is created in the lobby but must also answer LOAD_LOBBY from the catalog, so it
    // has to outlive the change of scene.
    auto* loaderObject = GameObject::Create("SceneLoader");
    loaderObject->AddComponent<SceneLoader>();
    // The first tap brings the book to the middle and the second opens it, each with a second to
    // finish.
    Tap("water_world");
    Seconds(1);
    Tap("water_world");
    Seconds(1);
    ASSERT_TRUE(SceneLoader::IsCatalogScene());
    // Opening the book stores its index, and the next lobby reads that index to choose its middle
    // book.
    EXPECT_EQ(BookStorage::Instance->CurrIndexBook, 3);

    Messenger<>::Broadcast(SceneLoaderEvents::LOAD_LOBBY);
    Frames(2);
    ASSERT_TRUE(SceneLoader::IsLobbyScene());
    carousel = GameObject::Find("Carousel")->GetComponent<HorizontalMainLobbyScroll>();
    EXPECT_EQ(Middle(), "water_world");
    EXPECT_NEAR(Centre(Item("water_world")).x, 1024, 1);
    EXPECT_FALSE(carousel->bookClicked) << "a new visit may open a book again";
}

TEST_F(LobbySceneTest, TheTitleOpensTheMiddleBookButNotWhileFrozen) {
    OpenLobby(2);
    heard.clear();
    auto* title = GameObject::Find("LobbyTitle")->GetComponent<TitleClickHandler>();
    engine::PointerEventData event;
    Messenger<>::Broadcast(LOBBY_EVENT::FREEZE);
    title->OnPointerClick(event);
    // Music is already in the middle, as the lobby was opened at index 2. Without the freeze this
    // tap would open the book.
    Tap("music");
    EXPECT_TRUE(heard.empty());
    Messenger<>::Broadcast(LOBBY_EVENT::UNFREEZE);
    title->OnPointerClick(event);
    Seconds(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"hide music", "load music"}));
}

TEST_F(LobbySceneTest, ADragMovesTheTitleAtOnceAndTheMiddleItemOnlyWhenItEnds) {
    OpenLobby(0);
    heard.clear();
    auto* list = carousel->gameObject()->GetComponent<engine::ScrollList>();
    engine::PointerEventData event;
    event.position = {1500, 700};
    event.pressPosition = event.position;
    // The list and the carousel sit on the same object and both need every event. The list gets it
    // first, so the carousel reacts to content that has already moved.
    list->OnPointerDown(event);
    carousel->OnPointerDown(event);
    list->OnBeginDrag(event);
    carousel->OnBeginDrag(event);
    // Ten steps of 54 take the finger from 1500 to 960, with a frame after each, so the title can
    // follow while the drag goes on.
    for (int step = 0; step < 10; ++step) {
        event.position.x -= 54;
        list->OnDrag(event);
        carousel->OnDrag(event);
        app.Step(kFrame);
    }
    EXPECT_NE(std::find(heard.begin(), heard.end(), "title dinosaurs"), heard.end());
    EXPECT_EQ(carousel->lastItemIndex, 0) << "the figures wait for the drag to end";
    // Content bundles arriving now freeze the carousel, but the finger keeps its drag.
    Messenger<>::Broadcast(LOBBY_EVENT::FREEZE);
    EXPECT_TRUE(carousel->isFreezed);
    EXPECT_TRUE(list->dragEnabled());
    // The finger rests before it lifts, so the carousel does not coast on.
    for (int step = 0; step < 20; ++step) {
        list->OnDrag(event);
        carousel->OnDrag(event);
        app.Step(kFrame);
    }
    EXPECT_EQ(carousel->lastItemIndex, 0);
    list->OnEndDrag(event);
    carousel->OnEndDrag(event);
    Seconds(1);
    EXPECT_EQ(Middle(), "dinosaurs");
    // The title changed during the drag, but the change is announced once, when the drag has ended
    // and the new middle item is settled.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "change"), 1);
    heard.clear();
    Tap("dinosaurs");
    EXPECT_TRUE(heard.empty()) << "a frozen carousel opens nothing";

    // A finished bundle rebinds the items and brings back the book the child came from.
    Messenger<>::Broadcast(LOBBY_EVENT::UNFREEZE);
    // A progress of 1 means the bundle is complete. The middle goes back to animals and not to the
    // bundle's music, because the stored book index is still the 0 given to OpenLobby.
    Messenger<float, std::optional<std::string>>::Broadcast(
        ASSET_BUNDLE_EVENT::ASSET_BUNDLE_LOAD_PROGRESS, 1.0f, std::optional<std::string>{"music"});
    Frames(2);
    EXPECT_EQ(Middle(), "animals");
}

TEST_F(LobbySceneTest, TheMiddleFigureJumpsAndTheOthersSwayAndAViewKeepsItsNameInStep) {
    OpenLobby(0);
    GiveEveryFigureItsData();
    Frames(2);
    auto playing = [](const std::string& key) -> std::string {
        // The lookup inserts a null entry for an unknown key, and the next line would follow it,
        // so pass only books that have a figure.
        const auto& figure = BookAnimationStorage::Instance->bookAnimationInstancesCache[key];
        const auto& state = figure->animationState();
        return state && state->isPlaying() ? state->name() : "";
    };
    EXPECT_EQ(playing("animals"), MenuItemController::kActiveAnimation);
    EXPECT_EQ(playing("dinosaurs"), MenuItemController::kNormalAnimation);

    Tap("dinosaurs");
    Seconds(0.6);
    EXPECT_EQ(playing("dinosaurs"), MenuItemController::kActiveAnimation);
    EXPECT_EQ(playing("animals"), MenuItemController::kNormalAnimation);

    // Scrolled to the end, the views that showed the first books show the last ones now.
    carousel->ScrollToItemWithKey("music");
    // The way to the end is taken in hops, with time to settle after each, so the views are handed
    // on from book to book.
    Seconds(0.6);
    carousel->ScrollToItemWithKey("princesses");
    Seconds(0.6);
    carousel->ScrollToItemWithKey("monster");
    Seconds(0.6);
    carousel->ScrollToItemWithKey("professions");
    Seconds(0.6);
    EXPECT_EQ(Middle(), "professions");
    // No view is named after the first book any more: a view takes the name of the book it shows
    // now.
    EXPECT_EQ(Item("animals"), nullptr);
    GameObject* last = Item("professions");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->children().front()->children().front()->name(), "figure_professions")
        << "the figure travels with its book";
}

TEST_F(LobbySceneTest, TheMiddleBooksSoundStartsWithItsJumpAndTheMonstersAMomentLater) {
    struct Case {
        int32_t book;
        const char* key;
        double delay;
    };
    for (Case c : {Case{5, "technics", 0}, Case{6, "monster", 0.4}}) {
        SCOPED_TRACE(c.key);
        OpenLobby(c.book);
        engine::AudioSource* effects = AudioScript::Instance->effectSource();
        // The audio source is emptied before the figures get their data. The jump starts only with
        // that data, so any clip found later belongs to this visit.
        effects->Stop();
        effects->SetClip(nullptr);
        GiveEveryFigureItsData();
        app.Step(kFrame);
        if (c.delay > 0) {
            EXPECT_EQ(effects->clip(), nullptr);
            // Together with the step above this makes 23 frames, about 0.38 seconds, and the
            // source must still be empty. Three more frames reach 26, about 0.43 seconds, which is
            // past the delay of 0.4.
            Seconds(c.delay - 2 * kFrame);
            EXPECT_EQ(effects->clip(), nullptr);
            Frames(3);
        }
        ASSERT_NE(effects->clip(), nullptr);
        EXPECT_EQ(effects->clip(), BookAnimationStorage::Instance->GetBookAnimationSound(c.key));
    }
}

TEST_F(LobbySceneTest, ABookWithoutItsFigureShowsItsFrameAndTheLobbyStillWorks) {
    // The first visit brings up the animation storage. Its list is then cut short, and the second
    // visit has to cope with the gap.
    OpenLobby(0);
    ASSERT_NE(BookAnimationStorage::Instance, nullptr);
    // The next visit finds no figure for the music book.
    BookAnimationStorage::Instance->bookAnimations.erase(
        BookAnimationStorage::Instance->bookAnimations.begin() + 2);
    OpenLobby(2);
    EXPECT_TRUE(log.Contains(
        LogType::ERROR, "You try to get a book animation instance with invalid bookKey=music"));
    EXPECT_EQ(Middle(), "music");
    // The figure would be the only thing inside the item's first child, so without it that child
    // is empty.
    EXPECT_EQ(Item("music")->children().front()->children().size(), 0u);
    heard.clear();
    Tap("music");
    Seconds(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"hide music", "load music"}));
}

}  // namespace

}  // namespace game

namespace game {

namespace {

// The tutorial's gift in the lobby: preferences of a first run whose tutorial has begun.
class LobbyGiftStageTest : public LobbySceneTest {
protected:
    void SetUp() override {
        // The tutorial state is written before the preferences store is created, because the store
        // takes it over when it starts.
        engine::Preferences::SetInt(PrefsStorage::TUTORIAL_KEY, 1);
        engine::Preferences::SetInt(PrefsStorage::TUTORIAL_STAGE_KEY, 1);
        LobbySceneTest::SetUp();
        auto* object = GameObject::Create("PrefsStorage");
        object->AddComponent<PrefsStorage>();
        // OpenLobby loads another scene, and the store has to come along for the lobby to know the
        // tutorial stage.
        GameObject::DontDestroyOnLoad(object);
        Messenger<>::AddListener(ANIMATION_EVENT::LOBBY_SHOWN,
                                 [this] { heard.push_back("shown"); });
    }

    PrefsTestFolder prefs;
};

TEST_F(LobbyGiftStageTest, TheLobbyWaitsHiddenAndStillUntilTheGiftOpens) {
    OpenLobby(0);
    GiveEveryFigureItsData();
    Seconds(3);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "shown"), 0);
    const auto& figure = BookAnimationStorage::Instance->bookAnimationInstancesCache["animals"];
    // Both count as still: a figure that has no animation state yet and one whose state is not
    // playing.
    EXPECT_FALSE(figure->animationState() && figure->animationState()->isPlaying());

    // The gift has opened: the lobby comes in and its books play.
    PrefsStorage::Instance->IncrementTutorialStage("");
    // The stage moves on before the broadcast, so a listener that checks the stage on SHOW finds
    // the gift already opened.
    Messenger<>::Broadcast(ANIMATION_EVENT::SHOW);
    Seconds(3);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "shown"), 1);
    EXPECT_TRUE(figure->animationState() && figure->animationState()->isPlaying());
}

}  // namespace

}  // namespace game
