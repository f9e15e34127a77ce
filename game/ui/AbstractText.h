#pragma once
// The base of every text label: shows a value through a format pattern and can fill itself
// from the localization by key, again whenever the language changes while it is enabled.

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace game {

class AbstractText : public engine::Component {
public:
    std::string textFormat;
    // The localization key currently shown.
    std::string phraseName;
    // The key the label starts with; may be empty.
    std::string defaultLocalizedText;

    virtual std::string text() const = 0;
    virtual void SetText(const std::string& value) = 0;
    virtual engine::Color color() const = 0;
    virtual void SetColor(engine::Color color) = 0;

    // Shows any value through its text form.
    template <class T>
    void Text(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            SetText(std::string(std::string_view(value)));
        } else {
            std::ostringstream form;
            form << value;
            SetText(form.str());
        }
    }
    void SetLocalizedText(const std::string& key);
    // Shows the translation of phraseName; a missing translation never blanks a filled label.
    void UpdateTranslation();

protected:
    // The value through textFormat, which becomes "{0}" when it is empty: every "{0}" of the
    // pattern replaced by the value.
    std::string Formatted(const std::string& value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int languageListener_ = 0;
};

}  // namespace game
