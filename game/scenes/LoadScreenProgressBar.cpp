/*
 * Waits until the configuration has its open books, then turns bundle progress reports into a bar,
 * a percent and a label. Start launches WaitForBooks, which polls once a frame and hands the book
 * names to Begin; Begin fixes the share of one book and only then subscribes OnProgress, so no
 * report is counted before the share is known. Each report updates one entry of
 * loadingBooksProgress, and the total is summed afresh from the map. A separate NEED_UPDATE event
 * can hide the whole display.
 */
#include "game/scenes/LoadScreenProgressBar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Transform.h"
#include "engine/platform/Localization.h"
#include "game/content/ConfigStorage.h"
#include "game/core/Messenger.h"
#include "game/events/AssetBundleEvent.h"
#include "game/net/DevelopmentManager.h"

namespace game {

namespace {

// To the nearest whole number, halves to the even neighbour.
float RoundHalfEven(float value) {
    // nearbyint follows the current rounding mode, by default to nearest with ties to even: 12.5
    // gives 12 and 37.5 gives 38, where std::round would give 13 for the first.
    return std::nearbyint(value);
}

std::string Loading(const std::string& bookKey) {
    return engine::Localization::Get("loading") + " " + engine::Localization::Get(bookKey);
}

}  // namespace

void LoadScreenProgressBar::Start() {
    transform().SetAsLastSibling();
    Messenger<bool>::AddListener(
        DevelopmentManager::DEVELOPMENT_EVENT::NEED_UPDATE,
        Messenger<bool>::Handler::Bind(this, &LoadScreenProgressBar::OnNeedUpdate), gameObject());
    waiting_ = StartRoutine(WaitForBooks(this));
}

engine::Routine LoadScreenProgressBar::WaitForBooks(LoadScreenProgressBar* self) {
    const auto booksReady = [] {
        return ConfigStorage::Instance && ConfigStorage::Instance->IsBooksOpenReady();
    };
    while (!booksReady()) {
        co_await engine::NextFrame{};
    }
    self->Begin(ConfigStorage::Instance->GetOpenBookNames());
}

void LoadScreenProgressBar::Begin(const std::vector<std::string>& books) {
    books_ = books;
    // Four books give 25 each. With no books the float division gives infinity, which goes unused
    // because OnProgress returns early on an empty list.
    part = 100.0f / static_cast<float>(books_.size());
    ShowLoading(0);
    Messenger<float, std::optional<std::string>>::AddListener(
        ASSET_BUNDLE_EVENT::ASSET_BUNDLE_LOAD_PROGRESS,
        Messenger<float, std::optional<std::string>>::Handler::Bind(
            this, &LoadScreenProgressBar::OnProgress),
        gameObject());
}

void LoadScreenProgressBar::OnProgress(float progress, const std::optional<std::string>& book) {
    if (!book) {
        if (listSpinner) {
            listSpinner->gameObject()->SetActive(progress < 1);
            listSpinner->OnProgress(progress);
        }
        return;
    }
    if (books_.empty()) {
        return;
    }
    // The first report of a book creates its entry. Later ones overwrite it until it reaches the
    // full share, after which a lower report can no longer pull the bar back.
    auto [share, added] = loadingBooksProgress.try_emplace(*book, part * progress);
    if (!added) {
        share->second = share->second >= part ? part : part * progress;
    }
    float sum = 0;
    for (const auto& [key, value] : loadingBooksProgress) {
        sum += value;
    }
    generalProgress = RoundHalfEven(sum);
    // Float shares may not add up to exactly 100, so a rounded total of 99 already counts as
    // finished.
    if (generalProgress >= 99) {
        SetFill(1);
        if (loadingProcentText) {
            loadingProcentText->SetText(std::string("100") + kPercentSuffix);
        }
        if (loadingText) {
            loadingText->SetText(engine::Localization::Get("completed"));
        }
        return;
    }
    SetFill(generalProgress / 100);
    if (loadingProcentText) {
        loadingProcentText->SetText(std::to_string(static_cast<int>(generalProgress)) +
                                    kPercentSuffix);
    }
    // The label follows the total, not the book that reported. With four books, a total of 35
    // gives 1.4, so index 1; 38 gives 1.52, so index 2. At 90 the result is 3.6, rounded to 4,
    // which is past the last book, and the label reads "completed" while the bar is still at 90%.
    const auto index = static_cast<size_t>(RoundHalfEven(generalProgress / part));
    if (index >= books_.size()) {
        if (loadingText) {
            loadingText->SetText(engine::Localization::Get("completed"));
        }
        return;
    }
    ShowLoading(index);
}

void LoadScreenProgressBar::SetFill(float fill) {
    if (engine::RectTransform* rect = fillImg.Get()) {
        // Only the right anchor moves; the height anchor is passed back unchanged.
        rect->SetAnchorMax({fill, rect->anchorMax().y});
    }
}

void LoadScreenProgressBar::ShowLoading(size_t bookIndex) {
    if (loadingText && bookIndex < books_.size()) {
        loadingText->SetText(Loading(books_[bookIndex]));
    }
}

void LoadScreenProgressBar::OnNeedUpdate(bool needUpdate) {
    if (needUpdate) {
        gameObject()->SetActive(false);
        // Nothing loads until the update: "Loading" would wait for ever.
        if (loadingText) {
            loadingText->gameObject()->SetActive(false);
        }
    }
}

}  // namespace game
