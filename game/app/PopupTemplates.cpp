/*
 * Ties each popup type to the function that builds it. Register walks one table, makes every
 * builder available to the engine under its template name, and returns the entries through which a
 * popup manager finds the template for a type. DefaultPriorities is a separate list of the same
 * types, so a new popup needs a row in both.
 */
#include "game/app/PopupTemplates.h"

#include <functional>
#include <string>

#include "engine/core/Templates.h"
#include "game/app/AgeCheckPopupBuilder.h"
#include "game/app/ChildDataPopupBuilder.h"
#include "game/app/ComplaintCreatedPopupBuilder.h"
#include "game/app/DebugPopupBuilder.h"
#include "game/app/NoInternetPopupBuilder.h"
#include "game/app/ParentsPagePopupBuilder.h"
#include "game/app/SupportPopupBuilder.h"

namespace game {

namespace {

using protocol::PopupType;

struct Kind {
    PopupType type;
    const char* name;
    engine::GameObject* (*build)(engine::GameObject* parent);
};

// The name is the registry key as well as the template's name, so each row needs its own.
constexpr Kind kKinds[] = {
    {PopupType::FOR_PARENTS, "ParentsPagePopup", &ParentsPagePopupBuilder::Build},
    {PopupType::CHILD_DATA_COLLECTOR, "ChildDataPopup", &ChildDataPopupBuilder::Build},
    {PopupType::NO_INTERNET, "NoInternetPopup", &NoInternetPopupBuilder::Build},
    {PopupType::AGE_CHECK, "AgeCheckPopup", &AgeCheckPopupBuilder::Build},
    {PopupType::DEBUG_POPUP, "DebugPopup", &DebugPopupBuilder::Build},
    {PopupType::SUPPORT, "SupportPopup", &SupportPopupBuilder::Build},
    {PopupType::COMPLAINT_CREATED, "ComplaintCreatedPopup", &ComplaintCreatedPopupBuilder::Build},
};

}  // namespace

std::vector<PopupManagerLight::PopupEntry> PopupTemplates::Register() {
    std::vector<PopupManagerLight::PopupEntry> entries;
    for (const Kind& kind : kKinds) {
        // A repeated call skips the names already registered but still returns the full list of
        // entries.
        if (!engine::Templates::Has(kind.name)) {
            // The lambda copies the function pointer and ignores the JSON argument, since these
            // builders take only a parent.
            engine::Templates::Register(
                kind.name, [build = kind.build](const nlohmann::json&, engine::GameObject* parent) {
                    return build(parent);
                });
        }
        entries.push_back({kind.type, engine::Template{kind.name, kind.name, {}}});
    }
    return entries;
}

std::vector<PopupInfo> PopupTemplates::DefaultPriorities() {
    return {{PopupType::AGE_CHECK, 1},         {PopupType::NO_INTERNET, 2},
            {PopupType::COMPLAINT_CREATED, 3}, {PopupType::DEBUG_POPUP, 4},
            {PopupType::SUPPORT, 5},           {PopupType::CHILD_DATA_COLLECTOR, 6},
            {PopupType::FOR_PARENTS, 7}};
}

}  // namespace game
