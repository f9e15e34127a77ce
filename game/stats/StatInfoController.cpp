#include "game/stats/StatInfoController.h"

#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "game/core/EnumExtensions.h"
#include "game/core/Messenger.h"
#include "game/core/TimeUtil.h"
#include "game/events/CommandEvents.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/net/InternetChecker.h"
#include "game/net/UsageDelivery.h"
#include "game/stats/DeliveryWindow.h"
#include "game/stats/UsageStatisticsBuffer.h"
#include "game/storage/db.h"
#include "protocol/CommandEnums.h"

namespace game {

namespace {

constexpr std::string_view kPageEvent = "pageEvent";

using BookHandler = Messenger<std::string>::Handler;
using PageHandler = Messenger<std::string, std::string>::Handler;
using LoginHandler = Messenger<>::Handler;

template <class Dao, class Model>
using RangeReader = std::vector<Model> (Dao::*)(int32_t, int32_t, std::vector<int64_t>*) const;
template <class Model>
using BatchSender = void (*)(const std::vector<Model>&, const std::vector<int64_t>&);

// What one read of the storage thread found for an upload.
template <class Model>
struct Batch {
    std::vector<Model> records;
    std::vector<int64_t> ids;
    // Where the next read begins.
    int32_t next = 0;
    // Nothing is left to read.
    bool end = true;
};

// The storage thread's answer to read, once it has arrived on the main thread.
template <class Result>
std::shared_ptr<std::optional<Result>> Ask(std::function<Result()> read) {
    auto answer = std::make_shared<std::optional<Result>>();
    db::Ask<Result>(std::move(read), [answer](Result result) { *answer = std::move(result); });
    return answer;
}

// Sends the record at once while the server is reachable, and stores it for a later upload
// otherwise, or when the link loses it before the server has it.
template <class Model, class Store>
void SendOrStore(bool reachable, const Model& model, void (*send)(const Model&), Store store) {
    const bool sent = reachable && UsageDelivery::Send([&] { send(model); },
                                                       [model, store](bool delivered) {
                                                           if (!delivered) {
                                                               store(model);
                                                           }
                                                       });
    if (!sent) {
        store(model);
    }
}

// Deletes the rows on the storage thread once the server has them.
template <class Dao>
std::function<void()> DeleteWhenDelivered(const Dao& dao, std::vector<int64_t> ids) {
    return [dao, ids = std::move(ids)] { db::Post([dao, ids] { dao.DeleteRows(ids); }); };
}

// The range of ids [n·i, n·(i+1)) that holds the lowest stored id at or above from, read in one
// transaction. Ids grow for good, so a long-used table can be sparse: empty ranges are skipped.
template <class Dao, class Model>
Batch<Model> ReadRange(const Dao& dao, RangeReader<Dao, Model> read, int32_t from) {
    const int32_t n = StatInfoController::kBatchSize;
    Batch<Model> batch;
    db::InTransaction([&] {
        const std::optional<int64_t> lowest = dao.GetLowestIDFrom(from);
        if (!lowest || *lowest > std::numeric_limits<int32_t>::max() - n) {
            return;
        }
        const auto start = static_cast<int32_t>(*lowest / n * n);
        batch.records = (dao.*read)(start, start + n, &batch.ids);
        batch.end = false;
        batch.next = start + n;
    });
    return batch;
}

// Each batch is deleted once the server has it, so every stored row is sent once, and an upload
// cut short leaves every row the server has not had. The reads and deletes run on the storage
// thread; a row stored before a read is in that read or a later one.
template <class Dao, class Model>
engine::Routine UploadRanges(const Dao* dao, RangeReader<Dao, Model> read,
                             BatchSender<Model> send) {
    DeliveryWindow window;
    int32_t from = 0;
    for (;;) {
        const auto answer =
            Ask<Batch<Model>>([copy = *dao, read, from] { return ReadRange(copy, read, from); });
        // Named: a temporary in the co_await would be destroyed twice by this compiler.
        engine::WaitUntil answered([answer] { return answer->has_value(); });
        co_await answered;
        Batch<Model>& batch = **answer;
        if (batch.end) {
            break;
        }
        from = batch.next;
        if (batch.records.empty()) {
            continue;
        }
        while (window.Full()) {
            co_await engine::NextFrame{};
        }
        if (!window.Send([&] { send(batch.records, batch.ids); },
                         DeleteWhenDelivered(*dao, batch.ids))) {
            break;
        }
    }
    while (!window.Idle()) {
        co_await engine::NextFrame{};
    }
}

// Where the upload of the analytics events stands: the stored session being sent, and how far.
struct EventsCursor {
    int32_t session = 0;
    // The session's events are being read.
    bool open = false;
    // The reads go on past this rowid.
    int64_t afterRow = std::numeric_limits<int64_t>::min();
    // The session start, which went first and alone, is left out of the reads after it.
    int64_t startRow = std::numeric_limits<int64_t>::min();
};

struct EventsBatch {
    std::vector<protocol::AmplitudeEventView> events;
    std::vector<int64_t> ids;
    EventsCursor next;
    bool end = true;
};

// The next batch of analytics events in one transaction: only the session numbers that are
// stored are visited, up to upTo, each one's first session start alone and then the rest in
// batches in stored order.
EventsBatch ReadEvents(const AmplitudeDAO& dao, EventsCursor cursor, int32_t upTo) {
    EventsBatch batch;
    db::InTransaction([&] {
        for (;;) {
            if (!cursor.open) {
                const std::optional<int32_t> session = dao.GetNextSessionID(cursor.session, upTo);
                if (!session) {
                    return;
                }
                cursor = EventsCursor{*session, true};
                std::vector<protocol::AmplitudeEventView> start = dao.GetFirstEventOfType(
                    *session, static_cast<int32_t>(AMPLITUDE_EVENT_TYPE::SESSION_START),
                    &batch.ids);
                if (!start.empty()) {
                    cursor.startRow = batch.ids.front();
                    batch = {std::move(start), std::move(batch.ids), cursor, false};
                    return;
                }
            }
            batch.events =
                dao.GetAmplitudeEventsAfterRow(cursor.session, cursor.afterRow, cursor.startRow,
                                               StatInfoController::kBatchSize, &batch.ids);
            if (!batch.events.empty()) {
                cursor.afterRow = batch.ids.back();
                batch.next = cursor;
                batch.end = false;
                return;
            }
            cursor.open = false;
        }
    });
    return batch;
}

}  // namespace

// The first collector to wake takes the role. A later one gets no tables and no handlers, and
// Start, OnDestroy and the pause and quit methods return early for it by the same test on
// Instance.
void StatInfoController::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    coloringDao = std::make_unique<ColoringStatDao>();
    actionsDao = std::make_unique<UserActionStatDao>();
    sessionDao = std::make_unique<ColoringSessionDao>();
    amplitudeDao = std::make_unique<AmplitudeDAO>();
    sessionsQueue.clear();
    // The collector records for the whole run, whichever scene sends the visits.
    Messenger<std::string>::AddListener(
        SceneLoaderEvents::LOAD_CATALOG,
        BookHandler::Bind(this, &StatInfoController::LogBooksChange));
    Messenger<std::string, std::string>::AddListener(
        kPageEvent, PageHandler::Bind(this, &StatInfoController::OnPageClick));
    visitHandlersAdded_ = true;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void StatInfoController::Start() {
    if (Instance != this) {
        return;
    }
    sessionID = TimeUtil::Now();
    sessionStart =
        protocol::AmplitudeEventView{static_cast<int32_t>(AMPLITUDE_EVENT_TYPE::SESSION_START),
                                     {std::to_string(sessionID), std::to_string(TimeUtil::Now())}};
    Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS,
                             LoginHandler::Bind(this, &StatInfoController::OnLoginSuccess));
    loginHandlerAdded_ = true;
    engine::Log::Info("sessionID=" + std::to_string(sessionID));
}

void StatInfoController::OnDestroy() {
    if (Instance != this) {
        return;
    }
    // What the link still has on its way would be settled into tables that are gone.
    UsageDelivery::Forget();
    // The handlers have no owner, so they would outlive the collector.
    if (visitHandlersAdded_) {
        Messenger<std::string>::RemoveListener(
            SceneLoaderEvents::LOAD_CATALOG,
            BookHandler::Bind(this, &StatInfoController::LogBooksChange));
        Messenger<std::string, std::string>::RemoveListener(
            kPageEvent, PageHandler::Bind(this, &StatInfoController::OnPageClick));
    }
    if (loginHandlerAdded_) {
        Messenger<>::RemoveListener(protocol::USER_COMMAND::LOGIN_SUCCESS,
                                    LoginHandler::Bind(this, &StatInfoController::OnLoginSuccess));
    }
    Instance = nullptr;
}

void StatInfoController::OnApplicationPause(bool paused) {
    if (Instance != this) {
        return;
    }
    // Set on resume as well, so that a quit after coming back is recorded again.
    paused_ = paused;
    if (paused) {
        RecordPause();
    }
}

void StatInfoController::OnApplicationQuit() {
    // A quit while paused has been recorded by the pause already.
    if (Instance != this || paused_) {
        return;
    }
    RecordPause();
}

// A missing checker counts as unreachable, so records made before it exists go to the local
// tables.
bool StatInfoController::IsServerReachable() {
    return InternetChecker::Instance && InternetChecker::Instance->IsInternetAndServerReachable();
}

void StatInfoController::LogError(std::string_view method, std::string_view message) {
    engine::Log::Error("\n\n\n>>>>>>>>ERROR:\t+ " + std::string(method) +
                       " \t + ex.Source \n\n\t + " + std::string(message));
}

void StatInfoController::AddUserAction(USER_STAT_ACTION userAction) {
    if (userAction == USER_STAT_ACTION::TO_CATALOG_INSIDE) {
        EndColoringSession();
    }
    engine::Log::Info("UserAction: " + EnumExtensions::GetName(userAction));
    const protocol::UserStatActionModel model{static_cast<int32_t>(userAction), TimeUtil::Now()};
    SendOrStore(IsServerReachable(), model, &UsageStatisticsBuffer::SendUserStatAction,
                [dao = actionsDao.get()](const auto& m) { dao->InsertStatAction(m); });
}

void StatInfoController::AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE type,
                                           const std::vector<std::string>& eventParams) {
    engine::Log::Info("AmplitudeEvent: " + EnumExtensions::GetName(type));
    protocol::AmplitudeEventView view{static_cast<int32_t>(type),
                                      {std::to_string(sessionID), std::to_string(TimeUtil::Now())}};
    view.eventParams.insert(view.eventParams.end(), eventParams.begin(), eventParams.end());
    const auto store = [dao = amplitudeDao.get()](const auto& event) { dao->Insert(event); };
    if (IsServerReachable()) {
        if (sessionStart) {
            SendOrStore(true, *sessionStart, &UsageStatisticsBuffer::SendAmplitudeEvent, store);
            sessionStart.reset();
        }
        SendOrStore(true, view, &UsageStatisticsBuffer::SendAmplitudeEvent, store);
    } else {
        store(view);
    }
}

void StatInfoController::LogBooksChange(const std::string& bookKey) {
    AddUserAction(USER_STAT_ACTION::CHANGE_CATALOG);
    // The empty page makes this a visit to the book only: no coloring action, no click event and
    // no new session.
    OnPageClick(bookKey, "");
}

void StatInfoController::OnPageClick(const std::string& book, const std::string& page) {
    const protocol::PageAttendanceModel attendance{CategoryOf(book), TimeUtil::Now(), page};
    if (!page.empty()) {
        AddUserAction(USER_STAT_ACTION::TO_COLORING);
        AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::CLICK_ON_COLORING_PAGE, {page});
        sessionsQueue.push_back({TimeUtil::Now(), -1});
    }
    SendOrStore(IsServerReachable(), attendance, &UsageStatisticsBuffer::SendPageAttendance,
                [dao = coloringDao.get()](const auto& a) { dao->PutPageAttendance(a); });
}

void StatInfoController::EndColoringSession() {
    if (sessionsQueue.empty()) {
        return;
    }
    try {
        protocol::UserColoringSessionModel session = sessionsQueue.front();
        sessionsQueue.pop_front();
        session.endColoringTime = TimeUtil::Now();
        SendOrStore(IsServerReachable(), session, &UsageStatisticsBuffer::SendColoringSession,
                    [dao = sessionDao.get()](const auto& s) { dao->Insert(s); });
    } catch (const std::exception& error) {
        LogError("EndColoringSession", error.what());
    }
}

void StatInfoController::RecordPause() {
    if (!sessionsQueue.empty()) {
        protocol::UserColoringSessionModel session = sessionsQueue.front();
        sessionsQueue.pop_front();
        session.endColoringTime = TimeUtil::Now();
        sessionDao->Insert(session);
    }
    if (sessionStart) {
        // Once stored, the upload sends it; keeping it pending as well would send it twice.
        SendOrStore(IsServerReachable(), *sessionStart, &UsageStatisticsBuffer::SendAmplitudeEvent,
                    [dao = amplitudeDao.get()](const auto& event) { dao->Insert(event); });
        sessionStart.reset();
    }
    AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::SESSION_END);
}

int32_t StatInfoController::CategoryOf(const std::string& book) const {
    return bookIndex ? bookIndex(book) : -1;
}

bool StatInfoController::IsBookInfoCacheReady() const {
    return !bookInfoCacheReady || bookInfoCacheReady();
}

void StatInfoController::OnLoginSuccess() {
    // An upload still running from an earlier login is replaced: what the server had is deleted
    // already, what the old link lost is still stored, and the new one picks up the rest.
    StopRoutine(upload_);
    // Upload finishes once it has started its four parts, so stopping it alone would leave them
    // running beside the new ones, reading the same rows.
    for (engine::RoutineHandle& part : uploadParts_) {
        StopRoutine(part);
    }
    upload_ = StartRoutine(Upload(this));
}

engine::Routine StatInfoController::Upload(StatInfoController* self) {
    while (!self->IsBookInfoCacheReady()) {
        co_await engine::NextFrame{};
    }
    try {
        self->uploadParts_ = {
            self->StartRoutine(UploadRanges<ColoringStatDao, protocol::PageAttendanceModel>(
                self->coloringDao.get(), &ColoringStatDao::GetStatFromDB,
                &UsageStatisticsBuffer::SendPagesStatistic)),
            self->StartRoutine(UploadRanges<UserActionStatDao, protocol::UserStatActionModel>(
                self->actionsDao.get(), &UserActionStatDao::GetUserStatActions,
                &UsageStatisticsBuffer::SendUserStatActions)),
            self->StartRoutine(UploadRanges<ColoringSessionDao, protocol::UserColoringSessionModel>(
                self->sessionDao.get(), &ColoringSessionDao::GetUserStatActions,
                &UsageStatisticsBuffer::SendColoringSessions)),
            self->StartRoutine(UploadAnalytics(self->amplitudeDao.get()))};
    } catch (const std::exception& error) {
        LogError("Upload", error.what());
    }
}

engine::Routine StatInfoController::UploadAnalytics(const AmplitudeDAO* dao) {
    if (dao->CurrID() <= 0) {
        co_return;
    }
    DeliveryWindow window;
    EventsCursor cursor;
    for (;;) {
        const auto answer = Ask<EventsBatch>(
            [copy = *dao, cursor, upTo = dao->CurrID()] { return ReadEvents(copy, cursor, upTo); });
        // Named: a temporary in the co_await would be destroyed twice by this compiler.
        engine::WaitUntil answered([answer] { return answer->has_value(); });
        co_await answered;
        EventsBatch& batch = **answer;
        if (batch.end) {
            break;
        }
        cursor = batch.next;
        while (window.Full()) {
            co_await engine::NextFrame{};
        }
        if (!window.Send(
                [&] { UsageStatisticsBuffer::SendAmplitudeEvents(batch.events, batch.ids); },
                DeleteWhenDelivered(*dao, batch.ids))) {
            co_return;
        }
    }
    while (!window.Idle()) {
        co_await engine::NextFrame{};
    }
    engine::Log::Info("ALL STAT SENT");
}

}  // namespace game
