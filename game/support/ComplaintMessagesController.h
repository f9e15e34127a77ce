#pragma once
// The conversation of one request: its topic, its messages as chat bubbles taken from the
// pool, oldest at the top, and while the request is open an answer field with its send button.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/platform/ObjectPool.h"
#include "engine/render/Sprite.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/support/DialogScrollView.h"
#include "game/support/SupportDialogItemScript.h"
#include "protocol/ComplaintDetailView.h"
#include "protocol/ComplaintView.h"

namespace game {

class ComplaintMessagesController : public engine::Component {
public:
    static constexpr int kAnswerLimit = 4000;
    static constexpr float kItemSpacing = 24;
    static constexpr float kContentPadding = 20;
    // A long topic shrinks down to the least size, then is cut short.
    static constexpr int kTitleFontSize = 40;
    static constexpr int kTitleMinFontSize = 28;

    // Set with the popup.
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::InputField> answerField;
    // The answer field and its send button, shown while the request is open.
    engine::Ref<engine::GameObject> answerRow;
    engine::Ref<DialogScrollView> scrollView;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::ObjectPool> pool;
    engine::Template itemTemplate;
    // [0] for the parent's own messages, [1] for the support team's.
    std::vector<std::shared_ptr<engine::Sprite>> messagesImgs;

    std::optional<protocol::ComplaintView> complaint;
    std::optional<protocol::ComplaintDetailView> complaintDetail;
    std::vector<engine::Ref<SupportDialogItemScript>> items;
    int sizeReports = 0;

    void SetComplaint(const protocol::ComplaintView& shown);
    void SetComplaintDetailView(const protocol::ComplaintDetailView& detail);
    // Sends the trimmed answer; an empty one sends nothing.
    void AddAnswer();
    // Stacks the bubbles and shows the newest.
    void UpdateContent();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void OnItemSized();
    void OnAnswerAdded(const std::optional<protocol::ComplaintMessageView>& message);
    void ShowMessages();
    void ReturnItems();
};

}  // namespace game
