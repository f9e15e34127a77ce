#pragma once
// Asks for the gallery's write permission when the bus asks for it, and tells whether a
// permission is granted.

#include <string>

#include "engine/core/Component.h"
#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

class PermissionAsker : public engine::Component {
public:
    GAME_NESTED_ENUM(PermissionAsker, PERMISSION_EVENT, ASK_GALLERY = 0);

    static constexpr const char* kGalleryPermission = "android.permission.WRITE_EXTERNAL_STORAGE";

    // Asks only while the permission is not granted.
    void AskGallery();
    // The gallery's write permission is the only one the desktop knows; any other counts as not
    // granted.
    static bool isPermissionGranted(const std::string& perm);

protected:
    void Start() override;
};

template <>
struct EventCatalogue<PermissionAsker::PERMISSION_EVENT> {
    static consteval EventPayload PayloadOf(PermissionAsker::PERMISSION_EVENT e) {
        switch (e) {
            case PermissionAsker::PERMISSION_EVENT::ASK_GALLERY:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
