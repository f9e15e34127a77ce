#include "game/stats/StatInfoController.h"

#include <optional>

#include <algorithm>
#include <exception>
#include <iterator>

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

// The ranges reach the highest stored id as well as the count of inserts: ids handed out by
// SQLite keep growing after deletes, so the count alone can fall short of them.
int32_t RangeEnd(AbstractDAO& dao) {
    return std::max(dao.CurrID(), dao.GetTopID() + 1);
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

// Each batch is deleted once the server has it, so every stored row is sent once, and an upload
// cut short leaves every row the server has not had.
template <class Dao, class Model>
engine::Routine UploadRanges(Dao* dao, RangeReader<Dao, Model> read, BatchSender<Model> send) {
    const int32_t n = StatInfoController::kBatchSize;
    DeliveryWindow window;
    for (int32_t from = 0; from < RangeEnd(*dao); from += n) {
        std::vector<int64_t> readIds;
        const std::vector<Model> batch = (dao->*read)(from, from + n, &readIds);
        if (batch.empty()) {
            // Ids grow for good, so a long-used table can be sparse: skip to the next stored row
            // instead of reading every empty range on the way.
            const std::optional<int64_t> next = dao->GetLowestIDFrom(from + n);
            if (!next || *next >= RangeEnd(*dao)) {
                break;
            }
            from = static_cast<int32_t>(*next / n * n) - n;
            continue;
        }
        while (window.Full()) {
            co_await engine::NextFrame{};
        }
        if (!window.Send([&] { send(batch, readIds); },
                         [dao, readIds] { dao->DeleteRows(readIds); })) {
            break;
        }
        co_await engine::NextFrame{};
    }
    while (!window.Idle()) {
        co_await engine::NextFrame{};
    }
}

}  // namespace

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

engine::Routine StatInfoController::UploadAnalytics(AmplitudeDAO* dao) {
    if (dao->CurrID() <= 0) {
        co_return;
    }
    const auto n = static_cast<size_t>(kBatchSize);
    DeliveryWindow window;
    const auto send = [&window, dao](const std::vector<protocol::AmplitudeEventView>& batch,
                                     const std::vector<int64_t>& ids) {
        return window.Send([&] { UsageStatisticsBuffer::SendAmplitudeEvents(batch, ids); },
                           [dao, ids] { dao->DeleteRows(ids); });
    };
    for (int32_t s = 1; s <= dao->CurrID(); ++s) {
        std::vector<int64_t> readIds;
        std::vector<protocol::AmplitudeEventView> events =
            dao->GetAmplitudeEventsWhereSessionID(s, &readIds);
        if (events.empty()) {
            continue;
        }
        const auto start = std::find_if(events.begin(), events.end(), [](const auto& e) {
            return e.amplitudeEventId == static_cast<int32_t>(AMPLITUDE_EVENT_TYPE::SESSION_START);
        });
        if (start != events.end()) {
            const auto index = std::distance(events.begin(), start);
            if (!send({*start}, {readIds[static_cast<size_t>(index)]})) {
                co_return;
            }
            events.erase(start);
            readIds.erase(readIds.begin() + index);
        }
        for (size_t first = 0; first < events.size(); first += n) {
            const size_t last = std::min(first + n, events.size());
            const auto offset = [](size_t i) { return static_cast<std::ptrdiff_t>(i); };
            while (window.Full()) {
                co_await engine::NextFrame{};
            }
            if (!send({events.begin() + offset(first), events.begin() + offset(last)},
                      {readIds.begin() + offset(first), readIds.begin() + offset(last)})) {
                co_return;
            }
            co_await engine::NextFrame{};
        }
    }
    while (!window.Idle()) {
        co_await engine::NextFrame{};
    }
    engine::Log::Info("ALL STAT SENT");
}

}  // namespace game
