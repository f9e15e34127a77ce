#pragma once
// The loading screen's progress: each book's bundle counts for an equal share, the bar and the
// percent follow the sum, and the label names the book being loaded, then "completed".

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/ProgressBarScriptCircle.h"
#include "game/ui/AbstractText.h"

namespace game {

class LoadScreenProgressBar : public engine::Component {
public:
    static constexpr char kPercentSuffix[] = "%";

    // Set with the scene, before the object wakes. The fill grows to the right of its parent.
    engine::Ref<engine::RectTransform> fillImg;
    engine::Ref<AbstractText> loadingText;
    engine::Ref<AbstractText> loadingProcentText;
    // Shows a preload of a whole list, which is no book's; may be absent.
    engine::Ref<ProgressBarScriptCircle> listSpinner;

    float generalProgress = 0;
    // One book's share in percent.
    float part = 0;
    std::map<std::string, float> loadingBooksProgress;

    // A report without a book (a whole preload list) does not move the bar, which the books'
    // own reports carry: the list spinner shows it until it reaches 1.
    void OnProgress(float progress, const std::optional<std::string>& book);
    // Shares the bar among these books and starts counting their reports; called once the
    // configuration holds books.
    void Begin(const std::vector<std::string>& books);

protected:
    void Start() override;

private:
    static engine::Routine WaitForBooks(LoadScreenProgressBar* self);
    void SetFill(float fill);
    void ShowLoading(size_t bookIndex);
    void OnNeedUpdate(bool needUpdate);

    std::vector<std::string> books_;
    engine::RoutineHandle waiting_;
};

}  // namespace game
