#pragma once
// Opens one page for coloring as soon as the books are built, the way a tap on the page's
// cell in the catalog does: the page becomes the canvas's selected page and its pictures are
// requested; once they are in place the page asks the scene loader for the coloring scene.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace game {

class ColoringPageConfig;

class PageOpener : public engine::Component {
public:
    std::string pageId;
    // Called once with the reason when the books are built without the page.
    std::function<void(const std::string& reason)> onFailed;

protected:
    void Update() override;

private:
    void Open(const std::shared_ptr<ColoringPageConfig>& page);

    bool done_ = false;
};

}  // namespace game
