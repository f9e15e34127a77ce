/*
 * Builds the support popup as one tree and hands its parts to the controllers that run it. Build
 * picks measurements from the screen's shape, makes the common popup frame, and keeps its root
 * inactive while the list, form, conversation and buttons are attached to SupportPopupController.
 * The list and the form fill the same body area, while the conversation hangs from the frame's
 * panel and reaches lower. Rows and chat bubbles are not made here at once: the list gets a
 * function that makes a row, and bubbles come from a registered template. Click callbacks hold a
 * Ref and check it, so they do nothing once their controller is gone.
 */
#include "game/app/SupportPopupBuilder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/ObjectPool.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/app/PopupFrameBuilder.h"
#include "game/app/ProceduralArt.h"
#include "game/audio/SoundUI.h"
#include "game/support/ComplaintMessagesController.h"
#include "game/support/ComplaintsAdapter.h"
#include "game/support/ComplaintsController.h"
#include "game/support/DialogScrollView.h"
#include "game/support/SendComplaintScript.h"
#include "game/support/SupportDialogItemScript.h"
#include "game/support/SupportPopupController.h"
#include "game/ui/DifferentContextButton.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Colours are packed red, green, blue, opacity, so the closing FF makes each of them opaque.
constexpr uint32_t kQuiet = 0xB0BEC5FF;
constexpr uint32_t kField = 0xECEFF1FF;
constexpr uint32_t kWell = 0xF4F6F8FF;
constexpr uint32_t kHint = 0x90A4AEFF;
constexpr uint32_t kError = 0xE53935FF;
constexpr float kTabsY = -250;
constexpr float kTabHeight = 110;
constexpr float kSide = 60;
// Leaves room for the tabs: centred 250 below the panel's top and 110 high, they end at 305, 25
// above the body.
constexpr float kBodyTop = 330;
// Leaves room for the submit button, which is centred 110 above the panel's bottom and 130 high,
// so it ends at 175.
constexpr float kBodyBottom = 210;
constexpr float kFieldHeight = 120;
constexpr float kAnswerHeight = 130;
// The send button is 300 wide and touches the row's right edge, which leaves a gap of 40 between
// it and the answer field.
constexpr float kSendRoom = 340;
constexpr float kTopicHeight = 150;
constexpr int kBubbleArt = 80;
// Both the radius drawn into the bubble art and the border cut from it when slicing, in pixels, so
// that the cut never crosses the curve. Of the 80 pixels, 80 - 2 * 24 = 32 are left in the middle
// to stretch; the art must stay larger than two corners.
constexpr int kBubbleCorner = 24;
constexpr float kBubbleRadius = 30;

// Where a row's parts go: beside the title on a wide screen, under it on an upright one.
struct RowLayout {
    // The defaults are the wide screen's values; ForScreen overwrites them for an upright one.
    float height = 150;
    // Room kept free for everything right of the title. Measured from the row's right edge, the
    // close badge covers 22 to 118, the number and date 135 to 375, and the delete badge 400 to
    // 480, so the title stops 20 short of the last. Change these positions together.
    float titleRight = 500;
    float titleBottom = 10;
    Vector2 closeAnchor{1, 0.5f};
    Vector2 closePosition{-70, 0};
    Vector2 infoAnchor{1, 0.5f};
    Vector2 idPosition{-255, 28};
    Vector2 datePosition{-255, -28};
    engine::TextAnchor infoAlignment = engine::TextAnchor::MIDDLE_RIGHT;
    // Away from the close image's place: a tap there on a closed request opens it.
    Vector2 deleteAnchor{1, 0.5f};
    Vector2 deletePosition{-440, 0};
};

// Wide screens get a wide panel; an upright phone a narrow, tall one, so that the popup keeps
// a readable size when it shrinks to the screen's width.
struct SupportLayout {
    Vector2 panel{1600, 1300};
    RowLayout row;

    // Only a screen strictly taller than wide counts as upright: 1080 by 1920 gets the 1000 by
    // 2000 panel, while 2048 by 1536 or a square screen keeps the wide one. A width of zero also
    // falls back to the wide layout.
    static SupportLayout ForScreen(int width, int height) {
        SupportLayout layout;
        if (height > width && width > 0) {
            layout.panel = {1000, 2000};
            RowLayout& row = layout.row;
            row.height = 210;
            row.titleRight = 150;
            // The number and date line is centred 40 above the row's bottom and 50 high, so it
            // ends at 65, just under the title.
            row.titleBottom = 70;
            row.closeAnchor = {1, 1};
            row.closePosition = {-70, -60};
            row.infoAnchor = {0, 0};
            // The number's box is 240 wide, so its left edge falls at 120, in line with the title
            // above it.
            row.idPosition = {240, 40};
            row.datePosition = {400, 40};
            row.infoAlignment = engine::TextAnchor::MIDDLE_LEFT;
            row.deleteAnchor = {1, 0};
            // In the row's height of 210 this badge spans 5 to 85 from the bottom and the close
            // badge 102 to 198, so the two tap areas don't overlap.
            row.deletePosition = {-70, 45};
        }
        return layout;
    }
};

// A child covering its parent less the given room on each side.
GameObject* Inset(const std::string& name, GameObject* parent, float left, float right, float top,
                  float bottom) {
    // The offset moves the centre by half the difference of opposite sides, and the negative size
    // takes both sides off the parent's. With 120 on the left and 500 on the right of a 1480-wide
    // row, the child is 1480 - 620 = 860 wide and its centre moves 190 to the left, so it covers
    // 120 to 980.
    return UiLayout::Element(name, parent, {0, 0}, {1, 1}, {(left - right) / 2, (bottom - top) / 2},
                             {-(left + right), -(top + bottom)});
}

// Sizes are in pixels of the art, not canvas units. A radius of half the side gives a full disc,
// which is how the badges and status marks are made from 64, 64, 32.
std::shared_ptr<engine::Sprite> RoundedSprite(int width, int height, int radius, uint32_t rgba) {
    return engine::Sprite::Create(
        ProceduralArt::RoundedRect(width, height, radius, Color::FromRgba(rgba)));
}

// A plate drawn for its size, at half of it as the popup frame's are, so that its corners stay
// round.
std::shared_ptr<engine::Sprite> PlateFor(Vector2 size, float radius, uint32_t rgba) {
    // A row of 1480 by 150 with radius 48 becomes art of 740 by 75 with radius 24. Fractions are
    // cut off, and the lower limit of 1 keeps a size of zero or less from asking for empty art.
    return RoundedSprite(std::max(1, static_cast<int>(size.x / 2)),
                         std::max(1, static_cast<int>(size.y / 2)), static_cast<int>(radius / 2),
                         rgba);
}

// A flat colour without a sprite. Both scrolling areas pass true for raycast, because their rows
// and bubbles let touches through and the area behind has to catch them.
engine::Image* Fill(GameObject* object, uint32_t rgba, bool raycast) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(Color::FromRgba(rgba));
    image->SetDrawWithoutSprite(true);
    image->SetRaycastTarget(raycast);
    return image;
}

// Labels don't take raycasts, so a touch on the words goes to what lies beneath. The text stays
// empty until the caller or a TextWrapper sets it.
engine::Text* PlainText(GameObject* object, int size, engine::TextAnchor alignment,
                        uint32_t rgba = PopupFrameBuilder::kInk, bool bold = false) {
    auto* text = object->AddComponent<engine::Text>();
    text->SetFont(bold ? engine::Fonts::BoldPath() : engine::Fonts::DefaultPath());
    text->SetFontSize(size);
    text->SetAlignment(alignment);
    text->SetColor(Color::FromRgba(rgba));
    text->SetRaycastTarget(false);
    return text;
}

// A glyph on a round plate that only shows: the list finds taps on it by its rectangle.
GameObject* Badge(const std::string& name, GameObject* row, Vector2 anchor, Vector2 position,
                  float size, const std::string& glyph, uint32_t rgba) {
    GameObject* badge = UiLayout::Element(name, row, anchor, anchor, position, {size, size});
    auto* image = badge->AddComponent<engine::Image>();
    image->SetSprite(RoundedSprite(64, 64, 32, rgba));
    image->SetRaycastTarget(false);
    // The glyph is sized to 0.6 of its plate, with the fraction cut off: a 96-unit badge gets size
    // 57, an 80-unit one 48.
    PlainText(UiLayout::Stretched("Glyph", badge), static_cast<int>(size * 0.6f),
              engine::TextAnchor::MIDDLE_CENTER, 0xFFFFFFFF, true)
        ->SetText(glyph);
    return badge;
}

// Makes one empty row: the title, number, date and status image are left for the list to fill in.
// The width serves only to draw the plate's art at the right proportions; the row itself stretches
// across its parent through its anchors.
GameObject* Row(GameObject& parent, float width, const RowLayout& layout) {
    GameObject* row =
        UiLayout::Element("SupportRow", &parent, {0, 1}, {1, 1}, {0, 0}, {0, layout.height});
    auto* plate = row->AddComponent<engine::Image>();
    plate->SetSprite(PlateFor({width, layout.height}, 48, 0xFFFFFFFF));
    plate->SetRaycastTarget(false);
    GameObject* status = UiLayout::Element("Status", row, {0, 0.5f}, {0, 0.5f}, {65, 0}, {64, 64});
    status->AddComponent<engine::Image>()->SetRaycastTarget(false);
    PlainText(Inset("Title", row, 120, layout.titleRight, 10, layout.titleBottom), 44,
              engine::TextAnchor::MIDDLE_LEFT, PopupFrameBuilder::kInk, true)
        ->SetWrap(true);
    Badge("SupportClose", row, layout.closeAnchor, layout.closePosition, 96, "\xE2\x9C\x93",
          0x66BB6AFF);
    PlainText(UiLayout::Element("Id", row, layout.infoAnchor, layout.infoAnchor, layout.idPosition,
                                {240, 50}),
              36, layout.infoAlignment, PopupFrameBuilder::kInk, true);
    PlainText(UiLayout::Element("Date", row, layout.infoAnchor, layout.infoAnchor,
                                layout.datePosition, {240, 50}),
              34, layout.infoAlignment, kHint);
    Badge("SupportDelete", row, layout.deleteAnchor, layout.deletePosition, 80, "\xC3\x97",
          0xE57373FF);
    row->AddComponent<SoundUI>();
    return row;
}

// A text entry on a light plate, with a hint shown while it is empty. Its text is clipped to
// the plate.
engine::InputField* Field(GameObject* object, Vector2 size, const std::string& hintKey,
                          bool multiline) {
    auto* plate = object->AddComponent<engine::Image>();
    plate->SetSprite(PlateFor(size, 40, kField));
    object->AddComponent<engine::RectMask>();
    // The hint and the typed text share this alignment and the same insets, so the text begins
    // exactly where the hint stood. Only a multi-line field wraps.
    const engine::TextAnchor alignment =
        multiline ? engine::TextAnchor::UPPER_LEFT : engine::TextAnchor::MIDDLE_LEFT;
    GameObject* hint = Inset("Hint", object, 30, 30, 20, 20);
    PlainText(hint, 44, alignment, kHint);
    hint->AddComponent<TextWrapper>()->SetLocalizedText(hintKey);
    engine::Text* text = PlainText(Inset("Text", object, 30, 30, 20, 20), 44, alignment);
    text->SetWrap(multiline);
    auto* field = object->AddComponent<engine::InputField>();
    field->SetTextComponent(text);
    field->SetMultiLine(multiline);
    // "n/limit" in the corner once the text nears its limit, so a parent sees it coming.
    GameObject* counter =
        UiLayout::Element("Counter", object, {1, 0}, {1, 0}, {-110, 22}, {200, 36});
    field->SetCounter(PlainText(counter, 28, engine::TextAnchor::MIDDLE_RIGHT, kHint));
    // Hides the hint at the first character and brings it back when the field is emptied. The hint
    // is held by a Ref because the listener may be called after the hint object is gone.
    static_cast<void>(field->AddValueChangedListener(
        [hintRef = engine::Ref<GameObject>(hint)](const std::string& value) {
            if (hintRef) {
                hintRef->SetActive(value.empty());
            }
        }));
    return field;
}

// The item, its bubble and the message start with zero size, since the text isn't known yet. The
// script gets pointers to these parts so that it can size, place and colour them for each message.
GameObject* Bubble(GameObject* parent) {
    GameObject* item = UiLayout::Element("SupportBubble", parent, {1, 1}, {1, 1}, {0, 0}, {0, 0});
    auto* script = item->AddComponent<SupportDialogItemScript>();
    GameObject* bubble = UiLayout::Element("Bubble", item, {1, 0}, {1, 0}, {0, 0}, {0, 0});
    script->bubble = &UiLayout::RectOf(bubble);
    script->background = bubble->AddComponent<engine::Image>();
    script->background->SetRaycastTarget(false);
    // Cuts 24 pixels from each side of the art and draws those corners at 30 units, so they keep
    // their shape while the middle stretches.
    script->background->SetSlicedBorder(kBubbleCorner, kBubbleRadius);
    GameObject* message =
        UiLayout::Element("Message", bubble, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    script->messageText = PlainText(message, 40, engine::TextAnchor::MIDDLE_RIGHT);
    GameObject* info = UiLayout::Element("Info", item, {1, 1}, {1, 1}, {0, 0}, {700, 50});
    script->infoRow = &UiLayout::RectOf(info);
    script->authorText =
        PlainText(UiLayout::Element("Author", info, {1, 0.5f}, {1, 0.5f}, {0, 0}, {240, 50}), 32,
                  engine::TextAnchor::MIDDLE_RIGHT, PopupFrameBuilder::kInk, true);
    script->dateText =
        PlainText(UiLayout::Element("Date", info, {1, 0.5f}, {1, 0.5f}, {0, 0}, {260, 50}), 30,
                  engine::TextAnchor::MIDDLE_RIGHT, kHint);
    return item;
}

// Builds the scrolling list and connects its adapter and controller. The adapter's item size and
// the rows it creates both take their height from layout.row; giving either its own number would
// make rows overlap or drift apart.
void BuildList(SupportPopupController* popup, GameObject* body, const SupportLayout& layout) {
    GameObject* panel = Inset("SupportList", body, 0, 0, 0, 0);
    popup->complaintsPanel = panel;
    GameObject* viewport = Inset("SupportListView", panel, 0, 0, 0, 0);
    Fill(viewport, kWell, true);
    viewport->AddComponent<engine::RectMask>();
    viewport->AddComponent<engine::ScrollList>();
    auto* adapter = viewport->AddComponent<ComplaintsAdapter>();
    adapter->Parameters.orientation = engine::ScrollListParams::Orientation::VERTICAL;
    adapter->Parameters.itemSize = layout.row.height;
    adapter->Parameters.spacing = 16;
    adapter->Parameters.paddingStart = 16;
    adapter->Parameters.paddingEnd = 16;
    const float width = layout.panel.x - 2 * kSide;
    // The row layout and width are copied into the function. It is called after Build has
    // returned, when the layout that the reference points to no longer exists.
    adapter->Parameters.itemTemplate = [width, row = layout.row](GameObject& parent) {
        return Row(parent, width, row);
    };
    auto* controller = viewport->AddComponent<ComplaintsController>();
    controller->adapter = adapter;
    // Each entry pairs a round sprite with the same colour it is drawn in, so change both halves
    // together.
    controller->statusViews = {
        {RoundedSprite(64, 64, 32, PopupFrameBuilder::kAccent),
         Color::FromRgba(PopupFrameBuilder::kAccent)},
        {RoundedSprite(64, 64, 32, PopupFrameBuilder::kCalm),
         Color::FromRgba(PopupFrameBuilder::kCalm)},
    };
    popup->complaintsController = controller;
}

// The body's size is passed in as numbers because the field plates are drawn for a given size,
// while the rectangles follow their anchors. On a wide screen the body is 1480 by 760, which
// leaves the text field 760 - 150 - 90 = 520 high.
void BuildForm(SupportPopupController* popup, GameObject* body, Vector2 bodySize) {
    GameObject* panel = Inset("SupportForm", body, 0, 0, 0, 0);
    popup->sendComplaintPanel = panel;
    auto* script = panel->AddComponent<SendComplaintScript>();
    script->topicField = Field(UiLayout::Element("SupportTopic", panel, {0, 1}, {1, 1},
                                                 {0, -kFieldHeight / 2}, {0, kFieldHeight}),
                               {bodySize.x, kFieldHeight}, "supp_topic_placeholder", false);
    constexpr float kTextTop = kFieldHeight + 30;
    // Holds the error line below the text field: centred at 40 and 70 high, it spans 5 to 75.
    constexpr float kTextBottom = 90;
    script->textField =
        Field(Inset("SupportText", panel, 0, 0, kTextTop, kTextBottom),
              {bodySize.x, bodySize.y - kTextTop - kTextBottom}, "supp_text_placeholder", true);
    GameObject* error = UiLayout::Element("SupportError", panel, {0, 0}, {1, 0}, {0, 40}, {0, 70});
    script->errorLabel = PlainText(error, 40, engine::TextAnchor::MIDDLE_CENTER, kError, true);
    error->AddComponent<TextWrapper>()->SetLocalizedText("supp_empty_error");
    popup->sendComplaintScript = script;
}

// Hangs from the frame's panel rather than the body and stops 50 above its bottom, so it also
// covers the submit button's place. The width must equal the panel's less kSide on both sides,
// since the answer field's plate is drawn from it.
void BuildConversation(SupportPopupController* popup, GameObject* panelRoot, float width) {
    GameObject* panel = Inset("SupportConversation", panelRoot, kSide, kSide, kBodyTop, 50);
    popup->messagesPanel = panel;
    auto* messages = panel->AddComponent<ComplaintMessagesController>();
    messages->titleText =
        PlainText(UiLayout::Element("Topic", panel, {0, 1}, {1, 1}, {0, -kTopicHeight / 2},
                                    {0, kTopicHeight}),
                  40, engine::TextAnchor::MIDDLE_CENTER, PopupFrameBuilder::kInk, true);
    messages->titleText->SetWrap(true);
    // A topic of the longest kind takes three lines on an upright screen.
    GameObject* viewport =
        Inset("SupportDialog", panel, 0, 0, kTopicHeight + 10, kAnswerHeight + 30);
    Fill(viewport, kWell, true);
    viewport->AddComponent<engine::RectMask>();
    auto* scroll = viewport->AddComponent<DialogScrollView>();
    GameObject* content = UiLayout::Element("Content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0});
    // With the pivot on its top edge, the content grows downwards from the top of the view as its
    // height, zero for now, increases.
    UiLayout::RectOf(content).SetPivot({0.5f, 1});
    scroll->content = &UiLayout::RectOf(content);
    messages->scrollView = scroll;
    messages->content = &UiLayout::RectOf(content);
    messages->pool = panel->AddComponent<engine::ObjectPool>();
    // Refers to the bubble by name only, so RegisterBubble has to run before the first message is
    // shown; Build calls it first.
    messages->itemTemplate = engine::Template{
        SupportPopupBuilder::kBubbleTemplate, SupportPopupBuilder::kBubbleTemplate, {}};
    // Sliced by the bubbles, whatever size their text gives them.
    messages->messagesImgs = {RoundedSprite(kBubbleArt, kBubbleArt, kBubbleCorner, 0xFFE0B2FF),
                              RoundedSprite(kBubbleArt, kBubbleArt, kBubbleCorner, 0xBBDEFBFF)};

    GameObject* answer = UiLayout::Element("SupportAnswerRow", panel, {0, 0}, {1, 0},
                                           {0, kAnswerHeight / 2}, {0, kAnswerHeight});
    messages->answerRow = answer;
    messages->answerField =
        Field(Inset("SupportAnswer", answer, 0, kSendRoom, 0, 0),
              {width - kSendRoom, kAnswerHeight}, "supp_answer_placeholder", false);
    PopupFrameBuilder::TextButton("SupportAnswerSend", answer, {1, 0.5f}, {-150, 0},
                                  {300, kAnswerHeight - 10}, "supp_submit_button",
                                  PopupFrameBuilder::kCalm)
        ->AddClickListener([target = engine::Ref<ComplaintMessagesController>(messages)] {
            if (target) {
                target->AddAnswer();
            }
        });
    popup->complaintMessagesController = messages;
}

// The registration outlives a single popup, so the check makes later builds reuse it. The
// template's JSON argument is ignored: a bubble is the same until its script fills it.
void RegisterBubble() {
    if (!engine::Templates::Has(SupportPopupBuilder::kBubbleTemplate)) {
        engine::Templates::Register(
            SupportPopupBuilder::kBubbleTemplate,
            [](const nlohmann::json&, GameObject* parent) { return Bubble(parent); });
    }
}

}  // namespace

GameObject* SupportPopupBuilder::Build(GameObject* parent) {
    RegisterBubble();
    // The screen's shape is read once, here. Nothing in this builder lays the popup out again if
    // the screen turns later.
    const SupportLayout layout = SupportLayout::ForScreen(engine::DeviceInfo::screenWidth(),
                                                          engine::DeviceInfo::screenHeight());
    const PopupFrameBuilder::Frame frame =
        PopupFrameBuilder::Build(parent, layout.panel, "support_title", "SupportPopupClose");
    // Filled while asleep, so that every part is in place when the popup first wakes.
    frame.root->SetActive(false);
    auto* popup = frame.root->AddComponent<SupportPopupController>();
    frame.close->AddClickListener([target = engine::Ref<SupportPopupController>(popup)] {
        if (target) {
            target->ClosePopup();
        }
    });
    popup->backButton =
        PopupFrameBuilder::GlyphButton("SupportBack", frame.panel, {0, 1}, {85, -85}, {130, 130},
                                       "\xE2\x86\x90", PopupFrameBuilder::kCalm);

    // Two tabs side by side, at most 520 wide. The wide panel would allow 720, so it gets 520; the
    // upright one gives (1000 - 120) / 2 - 20 = 420. The extra 15 in tabX leaves a gap of 30
    // between them.
    const float tabWidth = std::min(520.0f, (layout.panel.x - 2 * kSide) / 2 - 20);
    const float tabX = tabWidth / 2 + 15;
    popup->openComplaintsButton =
        PopupFrameBuilder::TextButton("SupportTabOpen", frame.panel, {0.5f, 1}, {-tabX, kTabsY},
                                      {tabWidth, kTabHeight}, "supp_open_tab");
    popup->closeComplaintsButton =
        PopupFrameBuilder::TextButton("SupportTabClosed", frame.panel, {0.5f, 1}, {tabX, kTabsY},
                                      {tabWidth, kTabHeight}, "supp_closed_tab", kQuiet);

    GameObject* body = Inset("Body", frame.panel, kSide, kSide, kBodyTop, kBodyBottom);
    BuildList(popup, body, layout);
    // The size that the Inset above gives the body, worked out by hand: 1480 by 760 on a wide
    // screen, 880 by 1460 on an upright one. Keep the two in step.
    const Vector2 bodySize{layout.panel.x - 2 * kSide, layout.panel.y - kBodyTop - kBodyBottom};
    BuildForm(popup, body, bodySize);
    BuildConversation(popup, frame.panel, bodySize.x);
    GameObject* none =
        PopupFrameBuilder::Label("SupportNoRequests", body, {0.5f, 0.5f}, {0, 0},
                                 {layout.panel.x - 2 * kSide, 300}, 56, "supp_no_requests")
            ->gameObject();
    popup->noComplaintsText = none;

    GameObject* submitFace = PopupFrameBuilder::ButtonFace(
        SupportPopupController::kNewRequestName, frame.panel, {0.5f, 0}, {0, 110}, {560, 130}, "");
    auto* submit = submitFace->AddComponent<DifferentContextButton>();
    // Its caption changes before the button first wakes.
    submit->buttonText = submitFace->GetComponentInChildren<engine::Text>(true);
    popup->submitButton = submit;
    // The popup queue hides it at once; being shown first is what it expects of the queue.
    frame.root->SetActive(true);
    return frame.root;
}

}  // namespace game
