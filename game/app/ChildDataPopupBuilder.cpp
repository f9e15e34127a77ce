/*
 * Assembles the child data form on the shared popup frame. The form controller goes on the frame's
 * root before the other parts because they are tied to it: Bind connects plain buttons to its
 * methods, and Row makes a group of choice buttons, each calling the method named in its Choice
 * entry. The error box is built hidden and handed to the form through its fields.
 */
#include "game/app/ChildDataPopupBuilder.h"

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/PopupFrameBuilder.h"
#include "game/app/ProceduralArt.h"
#include "game/core/EnumExtensions.h"
#include "game/popups/ChildDataCollectorPopupController.h"
#include "game/popups/SelectableButtonController.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using Form = ChildDataCollectorPopupController;
using Action = void (Form::*)();

constexpr Vector2 kPanel{1400, 1240};
constexpr Vector2 kChoice{390, 150};
constexpr float kChoiceGap = 420;
constexpr float kBadge = 76;
constexpr uint32_t kUnselected = 0x90A4AEFF;
constexpr uint32_t kSelected = PopupFrameBuilder::kAccent;
constexpr uint32_t kBadgeColor = 0x43A047FF;
constexpr uint32_t kError = 0xD32F2FFF;

// Button pictures are drawn at half their size, as the frame's are.
std::shared_ptr<engine::Sprite> Plate(Vector2 size, uint32_t rgba) {
    // A choice of 390 by 150 is drawn at 195 by 75 with a corner radius of 37, about half the
    // height, so its ends come out round.
    return engine::Sprite::Create(
        ProceduralArt::RoundedRect(static_cast<int>(size.x / 2), static_cast<int>(size.y / 2),
                                   static_cast<int>(size.y / 4), Color::FromRgba(rgba)));
}

// Ties a press to one of the form's methods. The Ref is tested at each press, so nothing is called
// once the form is gone.
void Bind(engine::Button* button, Form* form, Action action) {
    button->AddClickListener([target = engine::Ref<Form>(form), action] {
        if (target) {
            (target.Get()->*action)();
        }
    });
}

// The green tick in the choice's upper corner that shows it is the one chosen.
GameObject* Badge(GameObject* choice) {
    GameObject* badge =
        UiLayout::Element("Selected", choice, {1, 1}, {1, 1}, {-14, -14}, {kBadge, kBadge});
    UiLayout::Picture(badge, ProceduralArt::Disc(128, Color::FromRgba(kBadgeColor)));
    GameObject* tick = UiLayout::Stretched("Tick", badge);
    auto* text = tick->AddComponent<engine::Text>();
    text->SetFont(engine::Fonts::BoldPath());
    text->SetFontSize(54);
    text->SetAlignment(engine::TextAnchor::MIDDLE_CENTER);
    text->SetColor(Color::White());
    text->SetRaycastTarget(false);
    text->SetText("\xE2\x9C\x93");
    return badge;
}

// One button of a Row. The type and the method have to match: the type names the button and goes
// to its controller, while the method is what a selection calls on the form.
struct Choice {
    SELECTABLE_BUTTON_TYPE type;
    const char* key;
    Action select;
};

void Row(GameObject* panel, Form* form, SELECTABLE_BUTTON_GROUP group, const char* prefix, float y,
         std::initializer_list<Choice> choices) {
    // Centres the row for its number of choices: two sit at x = -210 and 210, three at -420, 0 and
    // 420.
    float x = -kChoiceGap * static_cast<float>(choices.size() - 1) / 2;
    for (const Choice& choice : choices) {
        engine::Button* button =
            PopupFrameBuilder::TextButton(prefix + EnumExtensions::GetName(choice.type), panel,
                                          {0.5f, 1}, {x, y}, kChoice, choice.key, kUnselected);
        GameObject* object = button->gameObject();
        // Done before Badge puts another Text under this button, so the search finds the label and
        // not the tick.
        object->GetComponentInChildren<engine::Text>()->SetFontSize(46);
        auto* selectable = object->AddComponent<SelectableButtonController>();
        selectable->group = group;
        selectable->type = choice.type;
        // The plate that TextButton drew in kUnselected becomes the resting picture. The selected
        // one is made for the same kChoice size, so it fits the button when the two are swapped.
        selectable->unSelectedButtonImage = object->GetComponent<engine::Image>()->sprite();
        selectable->selectedButtonImage = Plate(kChoice, kSelected);
        selectable->selectedEffectGO = Badge(object);
        // The method pointer is copied out of choice, whose initializer list is gone by the time a
        // button is pressed; capturing choice by reference would leave it dangling.
        selectable->onSelected = [target = engine::Ref<Form>(form), select = choice.select] {
            if (target) {
                (target.Get()->*select)();
            }
        };
        x += kChoiceGap;
    }
}

}  // namespace

GameObject* ChildDataPopupBuilder::Build(GameObject* parent) {
    const PopupFrameBuilder::Frame frame =
        PopupFrameBuilder::Build(parent, kPanel, "child_data_title", "ChildClose");
    auto* form = frame.root->AddComponent<Form>();
    Bind(frame.close, form, &Form::ClosePopup);

    PopupFrameBuilder::Label("GenderLabel", frame.panel, {0.5f, 1}, {0, -250}, {kPanel.x - 140, 90},
                             56, "child_data_gender");
    Row(frame.panel, form, SELECTABLE_BUTTON_GROUP::GENDER, "ChildGender:", -380,
        {{SELECTABLE_BUTTON_TYPE::MALE, "child_data_boy", &Form::MaleButtonSelected},
         {SELECTABLE_BUTTON_TYPE::FEMALE, "child_data_girl", &Form::FemaleButtonSelected}});
    PopupFrameBuilder::Label("AgeLabel", frame.panel, {0.5f, 1}, {0, -535}, {kPanel.x - 140, 90},
                             56, "child_data_age");
    Row(frame.panel, form, SELECTABLE_BUTTON_GROUP::AGE, "ChildAge:", -665,
        {{SELECTABLE_BUTTON_TYPE::LESS_THREE_AGE, "child_data_age_3",
          &Form::LessThreeAgeButtonSelected},
         {SELECTABLE_BUTTON_TYPE::FOUR_AGE, "child_data_age_4", &Form::FourAgeButtonSelected},
         {SELECTABLE_BUTTON_TYPE::MORE_FIVE_AGE, "child_data_age_5",
          &Form::MoreFiveAgeButtonSelected}});

    const Vector2 errorSize{kPanel.x - 160, 110};
    GameObject* error =
        UiLayout::Element("ChildError", frame.panel, {0.5f, 1}, {0.5f, 1}, {0, -835}, errorSize);
    auto* container = error->AddComponent<engine::Image>();
    container->SetSprite(Plate(errorSize, kError));
    container->SetRaycastTarget(false);
    // The form gets both the plate and its text, so that it can set the message and show the box.
    form->errorMessageContainer = container;
    form->errorMessage = PopupFrameBuilder::Label(
        "Text", error, {0.5f, 0.5f}, {0, 0}, {errorSize.x - 40, errorSize.y}, 44, "", 0xFFFFFFFF);
    error->SetActive(false);

    // The last two buttons are anchored to the panel's bottom edge, unlike the rows above, so a
    // change to kPanel's height alters the space between them and the error box.
    Bind(PopupFrameBuilder::TextButton("ChildSend", frame.panel, {0.5f, 0}, {0, 215}, {480, 140},
                                       "child_data_send"),
         form, &Form::SendChildData);
    Bind(PopupFrameBuilder::TextButton("ChildPrivacy", frame.panel, {0.5f, 0}, {0, 80}, {560, 90},
                                       "parents_privacy", PopupFrameBuilder::kCalm),
         form, &Form::OpenPrivacyPolicy);
    return frame.root;
}

}  // namespace game
