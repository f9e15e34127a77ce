/*
 * Fills a label from a localization key and runs values through its format pattern, while the
 * concrete labels supply text() and SetText(). SetLocalizedText, Awake and the language listener
 * all end in UpdateTranslation, which reads the key from phraseName.
 */
#include "game/ui/AbstractText.h"

#include "engine/platform/Localization.h"

namespace game {

void AbstractText::SetLocalizedText(const std::string& key) {
    phraseName = key;
    UpdateTranslation();
}

void AbstractText::UpdateTranslation() {
    std::string translated = engine::Localization::Get(phraseName);
    // The localization answers an unknown key with the key itself: that is no translation.
    if (translated == phraseName) {
        translated.clear();
    }
    if (text().empty() || !translated.empty()) {
        SetText(translated);
    }
}

// The search resumes in the pattern behind each placeholder and never looks into the inserted
// value, so a value holding "{0}" is not expanded again. "{0}/{0}" with 5 gives "5/5".
std::string AbstractText::Formatted(const std::string& value) {
    constexpr std::string_view kPlaceholder = "{0}";
    if (textFormat.empty()) {
        textFormat = kPlaceholder;
    }
    std::string out;
    size_t from = 0;
    for (size_t at = textFormat.find(kPlaceholder); at != std::string::npos;
         at = textFormat.find(kPlaceholder, from)) {
        out.append(textFormat, from, at - from);
        out += value;
        from = at + kPlaceholder.size();
    }
    out.append(textFormat, from);
    return out;
}

void AbstractText::Awake() {
    if (!defaultLocalizedText.empty()) {
        phraseName = defaultLocalizedText;
        UpdateTranslation();
    }
}

void AbstractText::OnEnable() {
    languageListener_ = engine::Localization::AddChangedListener([this] { UpdateTranslation(); });
}

void AbstractText::OnDisable() {
    engine::Localization::RemoveChangedListener(languageListener_);
    // Zero means no listener, which keeps OnDestroy from removing it twice.
    languageListener_ = 0;
}

void AbstractText::OnDestroy() {
    if (languageListener_ != 0) {
        engine::Localization::RemoveChangedListener(languageListener_);
        languageListener_ = 0;
    }
}

}  // namespace game
