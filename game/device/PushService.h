#pragma once
// The platform's push-notification client, started once a run when PushManager says the moment
// has come. The desktop has none: this one only notes the moment in the log.

namespace game {

class PushService {
public:
    static constexpr const char* kStartedText =
        "Push notifications may start now; this platform has no push service";

    virtual ~PushService() = default;
    virtual void StartPush();
};

}  // namespace game
