#pragma once
// The usage-statistics collector for the whole run: sends each record to the server while it is
// reachable, stores it locally otherwise, and uploads what was stored after every login.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RoutineHandle.h"
#include "game/stats/AmplitudeEventType.h"
#include "game/stats/UserStatAction.h"
#include "game/storage/AmplitudeDAO.h"
#include "game/storage/ColoringSessionDao.h"
#include "game/storage/ColoringStatDao.h"
#include "game/storage/UserActionStatDao.h"
#include "protocol/AmplitudeEventView.h"
#include "protocol/UserColoringSessionModel.h"

namespace game {

class StatInfoController : public engine::Component {
public:
    static inline StatInfoController* Instance = nullptr;
    // Records per upload message; one message per frame and table.
    static constexpr int32_t kBatchSize = 100;

    std::unique_ptr<ColoringStatDao> coloringDao;
    std::unique_ptr<UserActionStatDao> actionsDao;
    std::unique_ptr<ColoringSessionDao> sessionDao;
    std::unique_ptr<AmplitudeDAO> amplitudeDao;

    // The time the collector started; every analytics event of the run carries it.
    int64_t sessionID = 0;
    // Kept until it has been handed to the connection or stored.
    std::optional<protocol::AmplitudeEventView> sessionStart;
    // Coloring sessions begun and not yet ended, oldest first.
    std::deque<protocol::UserColoringSessionModel> sessionsQueue;

    // Set by the book configuration store: the index of a book key among the configured book
    // names, -1 when absent. While unset every book counts as absent.
    std::function<int32_t(const std::string& book)> bookIndex;
    // Set by the book configuration store: whether its cache is ready, which the upload after
    // login waits for. While unset the cache counts as ready.
    std::function<bool()> bookInfoCacheReady;

    void AddUserAction(USER_STAT_ACTION userAction);
    void AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE type,
                           const std::vector<std::string>& eventParams = {});
    // A visit to a book.
    void LogBooksChange(const std::string& bookKey);
    // A visit to a page; an empty page is a visit to the book.
    void OnPageClick(const std::string& book, const std::string& page);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static bool IsServerReachable();
    static void LogError(std::string_view method, std::string_view message);

    void EndColoringSession();
    // Keeps the open session and the pending session start, and ends the app session.
    void RecordPause();
    void OnLoginSuccess();
    int32_t CategoryOf(const std::string& book) const;
    bool IsBookInfoCacheReady() const;

    static engine::Routine Upload(StatInfoController* self);
    static engine::Routine UploadAnalytics(const AmplitudeDAO* dao);

    // The upload after the latest login: the wait for the book cache, then one routine a table.
    engine::RoutineHandle upload_;
    std::array<engine::RoutineHandle, 4> uploadParts_;
    bool visitHandlersAdded_ = false;
    bool loginHandlerAdded_ = false;
    // Paused and not resumed yet: a quit now has nothing more to record.
    bool paused_ = false;
};

}  // namespace game
