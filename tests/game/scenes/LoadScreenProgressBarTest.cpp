/*
 * Feeds progress reports to the loading bar for a list of eight books and reads back the stored
 * shares, the total, the fill and both labels. Begin gives each book an equal part of 100, and
 * OnProgress stores the part times the progress under the book's name. The rounded total then
 * drives the percentage, the fill's right anchor and the book named in the label. A report without
 * a book stays out of these sums and goes to the spinner, if one is set.
 */
#include "game/scenes/LoadScreenProgressBar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MessengerInternal.h"
#include "game/ui/TextWrapper.h"
#include "support/PackageTables.h"

namespace game {

namespace {

using engine::GameObject;

// Both the count and the order matter to the tests: 100 / 8 gives a part of 12.5, and the label
// picks its book by index in this list.
const std::vector<std::string> kBooks = {"animals",    "dinosaurs", "music",   "water_world",
                                         "princesses", "technics",  "monster", "professions"};

class LoadScreenProgressBarTest : public testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        UsePackageTablesInEnglish();

        auto* root = GameObject::Create<engine::RectTransform>("LoadScreen");
        // The bar is wired up while its root is inactive, so its references are in place when it
        // first becomes active.
        root->SetActive(false);
        auto* fill = GameObject::Create<engine::RectTransform>("Fill", root);
        fillRect = &static_cast<engine::RectTransform&>(fill->transform());
        bar = root->AddComponent<LoadScreenProgressBar>();
        bar->fillImg = fillRect;
        bar->loadingText = Label("Label", root);
        bar->loadingProcentText = Label("Percent", root);
        root->SetActive(true);
        bar->Begin(kBooks);
    }
    static TextWrapper* Label(const char* name, GameObject* parent) {
        auto* object = GameObject::Create<engine::RectTransform>(name, parent);
        // The text component is added first, so it is already on the object when the wrapper
        // arrives.
        object->AddComponent<engine::Text>();
        return object->AddComponent<TextWrapper>();
    }
    std::string label() const { return bar->loadingText->text(); }
    std::string percent() const { return bar->loadingProcentText->text(); }

    engine::Application app;
    LoadScreenProgressBar* bar = nullptr;
    engine::RectTransform* fillRect = nullptr;
};

TEST_F(LoadScreenProgressBarTest, StartsWithTheFirstBookAndAnEqualShareEach) {
    EXPECT_FLOAT_EQ(bar->part, 12.5f);
    EXPECT_EQ(label(),
              engine::Localization::Get("loading") + " " + engine::Localization::Get("animals"));
}

TEST_F(LoadScreenProgressBarTest, ThreeBooksDoneAndAFourthHalfwayShowFortyFourPercent) {
    for (const char* book : {"animals", "dinosaurs", "music"}) {
        bar->OnProgress(1, std::string(book));
    }
    bar->OnProgress(0.5f, std::string("water_world"));
    // Three full parts and a half are 37.5 + 6.25 = 43.75, which is rounded to 44 before anything
    // is shown.
    EXPECT_FLOAT_EQ(bar->generalProgress, 44);
    EXPECT_EQ(percent(), "44%");
    // The fill follows the rounded total, 0.44 and not 0.4375.
    EXPECT_NEAR(fillRect->anchorMax().x, 0.44f, 1e-6f);
    // 44 / 12.5 = 3.52 names the book at index 4.
    EXPECT_EQ(label(),
              engine::Localization::Get("loading") + " " + engine::Localization::Get("princesses"));
}

TEST_F(LoadScreenProgressBarTest, AFinishedBookKeepsItsShareWhenReportedAgain) {
    bar->OnProgress(1, std::string("animals"));
    bar->OnProgress(0.2f, std::string("animals"));
    // A progress of 0.2 would be worth 2.5, but a share that has reached the full 12.5 is not
    // lowered.
    EXPECT_FLOAT_EQ(bar->loadingBooksProgress.at("animals"), 12.5f);
    bar->OnProgress(0.4f, std::string("music"));
    bar->OnProgress(0.2f, std::string("music"));
    // An unfinished share may fall: 0.4 stores 5, and 0.2 then replaces it with 2.5.
    EXPECT_FLOAT_EQ(bar->loadingBooksProgress.at("music"), 2.5f) << "unfinished shares follow";
}

TEST_F(LoadScreenProgressBarTest, NinetyNinePercentIsCompleteAndReportsWithoutABookAreNotCounted) {
    // No spinner is set here, so a report without a book must also be harmless when there is
    // nowhere to show it.
    bar->OnProgress(0.5f, std::nullopt);
    EXPECT_TRUE(bar->loadingBooksProgress.empty());
    // The loop stops one short of the end and leaves the last book to the partial report below.
    for (size_t i = 0; i + 1 < kBooks.size(); ++i) {
        bar->OnProgress(1, kBooks[i]);
    }
    bar->OnProgress(0.93f, kBooks.back());
    // Seven parts are 87.5 and 0.93 of the last is 11.625. The sum of 99.125 rounds to 99, which
    // the bar already shows as complete although the stored total stays 99.
    EXPECT_FLOAT_EQ(bar->generalProgress, 99);
    EXPECT_EQ(percent(), "100%");
    EXPECT_EQ(fillRect->anchorMax().x, 1);
    EXPECT_EQ(label(), engine::Localization::Get("completed"));
}

TEST_F(LoadScreenProgressBarTest, AListPreloadShowsOnTheSpinnerUntilItEnds) {
    auto* spinnerObject = GameObject::Create<engine::RectTransform>("Spinner");
    // The spinner starts hidden, so finding it active later shows that the report switched it on.
    spinnerObject->SetActive(false);
    auto* spinner = spinnerObject->AddComponent<ProgressBarScriptCircle>();
    spinner->progressText = Label("SpinnerPercent", spinnerObject);
    bar->listSpinner = spinner;

    bar->OnProgress(0.4f, std::nullopt);
    EXPECT_TRUE(spinnerObject->activeSelf());
    EXPECT_EQ(spinner->progressText->text(), "40%");
    EXPECT_TRUE(bar->loadingBooksProgress.empty());
    EXPECT_FLOAT_EQ(bar->generalProgress, 0) << "the bar is the books'";
    bar->OnProgress(1, std::nullopt);
    // A progress of 1 ends the preload and hides the spinner again.
    EXPECT_FALSE(spinnerObject->activeSelf());
}

}  // namespace

}  // namespace game
