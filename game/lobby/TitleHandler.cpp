/*
 * Keeps one of two labels visible for the book's title and sizes the plate around it. Awake shows
 * the current book in the plain label, then subscribes ChangeText so that later TitleData messages
 * replace it. Both paths set the text first and then start Widen, which measures over two frame
 * ends.
 */
#include "game/lobby/TitleHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "game/content/BookStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/core/Messenger.h"
#include "game/core/QueueCoroutineManager.h"
#include "game/events/TitleEvent.h"
#include "game/lobby/TitleStorage.h"

namespace game {

namespace {

void SetShown(AbstractText* label, bool shown) {
    if (label) {
        label->gameObject()->SetActive(shown);
    }
}

}  // namespace

void TitleHandler::Awake() {
    SetShown(gradientTitleTMP.Get(), false);
    SetShown(titleTMP.Get(), true);
    if (ConfigStorage::Instance && BookStorage::Instance) {
        const auto& names = ConfigStorage::Instance->bookNames;
        const int32_t index = BookStorage::Instance->CurrIndexBook;
        if (index >= 0 && static_cast<size_t>(index) < names.size()) {
            const std::string& key = names[static_cast<size_t>(index)];
            // A book without a title record still gets its key as the title, in TitleData's
            // default white.
            TitleData shown{.titleName = key};
            if (TitleStorage::Instance) {
                shown = TitleStorage::Instance->GetTitleData(key).value_or(shown);
            }
            // useGradient is not consulted here: the plate starts plain, and the widening below
            // measures that same label.
            ShowPlain(shown);
        }
    }
    RunWidening(false);
    Messenger<TitleData>::AddListener(
        TITLE_EVENT::CHANGE_TEXT,
        Messenger<TitleData>::Handler::Bind(this, &TitleHandler::ChangeText), gameObject());
}

void TitleHandler::ChangeText(const TitleData& titleInfo) {
    if (titleInfo.useGradient && gradientTitleTMP) {
        SetShown(titleTMP.Get(), false);
        SetShown(gradientTitleTMP.Get(), true);
        gradientTitleTMP->SetLocalizedText(titleInfo.titleName);
    } else {
        ShowPlain(titleInfo);
    }
    // Repeats the branch condition so that the width comes from the label now visible; without a
    // gradient label, a gradient title is shown and measured as plain.
    RunWidening(titleInfo.useGradient && gradientTitleTMP);
}

void TitleHandler::ShowPlain(const TitleData& titleInfo) {
    SetShown(gradientTitleTMP.Get(), false);
    SetShown(titleTMP.Get(), true);
    if (titleTMP) {
        titleTMP->SetLocalizedText(titleInfo.titleName);
        titleTMP->SetColor(titleInfo.titleColor);
    }
}

void TitleHandler::RunWidening(bool useGradient) {
    if (QueueCoroutineManager::Instance) {
        QueueCoroutineManager::Instance->RunNow(Widen(this, useGradient));
    } else {
        (void)StartRoutine(Widen(this, useGradient));
    }
}

// Holds its own Ref because the component may be destroyed while the routine waits; the check
// after each wait then ends it quietly.
engine::Routine TitleHandler::Widen(engine::Ref<TitleHandler> self, bool useGradient) {
    co_await engine::EndOfFrame{};
    if (!self || !self->container || !self->titleUGUI) {
        co_return;
    }
    self->container->SetSizeDelta(
        {self->container->sizeDelta().x, self->titleUGUI->preferredHeight()});
    co_await engine::EndOfFrame{};
    if (!self || !self->container || !self->titleUGUI) {
        co_return;
    }
    engine::TextGraphic* shown = useGradient && self->gradientTitleUGUI
                                     ? self->gradientTitleUGUI.Get()
                                     : self->titleUGUI.Get();
    // A text 300 wide and 50 high gives a plate of 560 by 60. The height is read from the plain
    // label in both cases.
    self->container->SetSizeDelta({shown->preferredWidth() + kPlatePadding,
                                   self->titleUGUI->preferredHeight() + kPlateBottom});
}

}  // namespace game
