// The support list as a parent's device asks for it: a GET_BUGREPORT round trip over loopback
// TCP for a device with 50 requests of 20 messages each, against the login round trip of a
// fresh link in the same run (aim: within 2x), with 10 and with 10,000 other devices' requests
// in the same database (aim: the answer does not grow with them). A switch round trip on the
// same kind of link, the store's read and the answer's encoding show where the time goes.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "server/GameServer.h"
#include "server/TicketStore.h"
#include "tests/server/LoopbackClient.h"

using namespace server;

namespace {

// The same number caps the open tickets in Config and is passed to BugReport as its limit, so
// raising it here keeps the fixture, the server and the direct store reads in step.
constexpr int kTickets = 50;
constexpr int kMessages = 20;
// Requests of each other device. With 10,000 devices the tables hold 50,000 foreign requests and
// 1,000,000 foreign messages beside the measured device's 50 and 1,000.
constexpr int kOtherTickets = 5;
const std::string kDevice = "bench-device";

// Reads commands until the wanted one turns up and drops those before it, so anything else the
// server sends on the link does not count as the answer. False means that ReadCommand ran out of
// commands first.
bool Answered(LoopbackClient& client, protocol::COMMAND_FAMILY family, int32_t command) {
    while (const auto answer = client.ReadCommand()) {
        if (answer->commandFamily == family && answer->command == command) {
            return true;
        }
    }
    return false;
}

// A database file with the device's requests and those of `others` devices, written in one
// transaction straight into the tables the server makes.
std::string Database(int others) {
    // The process id keeps parallel runs apart and the device count keeps the two sizes apart.
    // Benchmarks that ask for the same size reuse one path, which works because they run one after
    // another and each call starts by deleting the old file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("colorbook-support-bench-" + std::to_string(getpid()) + "-" +
                               std::to_string(others) + ".db"))
                                 .string();
    std::filesystem::remove(path);
    {
        // Opening the store creates the tables. The inner scope ends its life before the raw
        // connection below opens the same file. An empty return value tells the caller that this
        // step failed.
        TicketStore schema;
        std::string error;
        if (!schema.Open(path, error)) {
            return {};
        }
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // One transaction around all the inserts. Without it SQLite would commit each row by itself,
    // which for the large database means more than a million commits.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ticket = nullptr;
    sqlite3_stmt* message = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tickets (device, topic, status, createdMs, updatedMs) VALUES "
                       "(?1, 'A topic of some length', ?2, 1614953220000, 1614953220000)",
                       -1, &ticket, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO ticket_messages (ticket, fromTeam, text, sentMs) VALUES "
                       "(?1, ?2, 'A message of a usual length, a sentence or two.', 0)",
                       -1, &message, nullptr);
    // Inserts one request and its messages with the two prepared statements. Both are reset after
    // each step, since SQLite refuses new bindings on a statement that has been stepped and not
    // reset.
    const auto add = [&](const std::string& device, int index) {
        // SQLITE_TRANSIENT makes SQLite copy the name. The binding outlives the reset, while the
        // string built for another device is gone after this call.
        sqlite3_bind_text(ticket, 1, device.c_str(), -1, SQLITE_TRANSIENT);
        // Spreads the requests over three status values: of 50 requests, 17 get 0, 17 get 1 and 16
        // get 2.
        sqlite3_bind_int(ticket, 2, index % 3);
        sqlite3_step(ticket);
        sqlite3_reset(ticket);
        // Has to be read before the message inserts, because each of them moves the last row id
        // on.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (int m = 0; m < kMessages; ++m) {
            sqlite3_bind_int64(message, 1, id);
            // Alternates the sender, so 20 messages are ten from each side.
            sqlite3_bind_int(message, 2, m % 2);
            sqlite3_step(message);
            sqlite3_reset(message);
        }
    };
    for (int i = 0; i < kTickets; ++i) {
        add(kDevice, i);
    }
    for (int d = 0; d < others; ++d) {
        for (int i = 0; i < kOtherTickets; ++i) {
            add("other-" + std::to_string(d), i);
        }
    }
    // Statements are finalized before the close, as sqlite3_close refuses a connection that still
    // has some. The commit also has to come first, or closing would roll the rows back.
    sqlite3_finalize(ticket);
    sqlite3_finalize(message);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

ServerConfig Config(const std::string& db) {
    ServerConfig config;
    // Port 0 lets the system pick free ports; the benchmarks ask the running server for the real
    // one through tcpPort().
    config.tcpPort = 0;
    config.wsPort = 0;
    config.httpPort = 0;
    config.bindAddress = "127.0.0.1";
    config.db = db;
    config.maxOpenTickets = kTickets;
    return config;
}

void BM_LoginRoundTrip(benchmark::State& state) {
    engine::Log::SetConsole(false);
    GameServer server(Config({}));
    std::string error;
    if (!server.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // A new link for every iteration, so the time covers connecting as well as the login and
        // its answer.
        LoopbackClient client(server.tcpPort());
        client.Login(kDevice);
        if (!Answered(client, protocol::COMMAND_FAMILY::USER,
                      static_cast<int32_t>(protocol::USER_COMMAND::LOGIN_SUCCESS))) {
            state.SkipWithError("no login answer");
            break;
        }
        // Closing the link is no part of a login, so it stays off the clock.
        state.PauseTiming();
        client.CloseNow();
        state.ResumeTiming();
    }
}

// Round trips of one command on a logged-in link of a server on db (in memory when empty).
template <class Command>
void RoundTrips(benchmark::State& state, const std::string& db, protocol::COMMAND_FAMILY family,
                Command command) {
    engine::Log::SetConsole(false);
    GameServer server(Config(db));
    std::string error;
    if (!server.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    LoopbackClient client(server.tcpPort());
    client.Login(kDevice);
    // Takes the login answer off the link before the timed loop, which then measures the command
    // alone on a link that is already up.
    Answered(client, protocol::COMMAND_FAMILY::USER,
             static_cast<int32_t>(protocol::USER_COMMAND::LOGIN_SUCCESS));
    for (auto _ : state) {
        // The answer carries the family and command of the request, so one pair serves for sending
        // and for matching.
        client.SendCommand(family, static_cast<int32_t>(command));
        if (!Answered(client, family, static_cast<int32_t>(command))) {
            state.SkipWithError("no answer");
            break;
        }
    }
    client.CloseNow();
}

void BM_BugReportRoundTrip(benchmark::State& state) {
    // The argument is the number of other devices. The library may call this function several
    // times while it looks for an iteration count, and the database is built anew each time,
    // outside the timed loop.
    const std::string db = Database(static_cast<int>(state.range(0)));
    if (db.empty()) {
        state.SkipWithError("no database");
        return;
    }
    RoundTrips(state, db, protocol::COMMAND_FAMILY::SUPPORT,
               protocol::SUPPORT_COMMAND::GET_BUGREPORT);
    // RoundTrips has returned by now and its local server is gone, so the file is no longer being
    // served.
    std::filesystem::remove(db);
}

void BM_SwitchRoundTrip(benchmark::State& state) {
    RoundTrips(state, {}, protocol::COMMAND_FAMILY::DEV, protocol::DEV_COMMAND::TUTORIAL);
}

void BM_BugReportStore(benchmark::State& state) {
    const std::string db = Database(10);
    TicketStore store;
    std::string error;
    if (!store.Open(db, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a read whose result nobody uses.
        benchmark::DoNotOptimize(store.BugReport(kDevice, kTickets, error));
    }
    store.Close();
    std::filesystem::remove(db);
}

void BM_BugReportEncode(benchmark::State& state) {
    const std::string db = Database(10);
    TicketStore store;
    std::string error;
    // The report is read once, ahead of the loop, so the timing holds only the building of the
    // command view and its JSON. An empty optional stands for both a failed open and a failed
    // read.
    const auto report =
        store.Open(db, error) ? store.BugReport(kDevice, kTickets, error) : std::nullopt;
    std::filesystem::remove(db);
    if (!report) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto encode = [&report] {
        return protocol::ServerCommandView(
                   protocol::COMMAND_FAMILY::SUPPORT,
                   static_cast<int32_t>(protocol::SUPPORT_COMMAND::GET_BUGREPORT), *report)
            .ToJson();
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(encode());
    }
    // Encodes once more after the timed loop, to show the answer's size beside its time.
    state.counters["bytes"] = static_cast<double>(encode().size());
}

}  // namespace

// Real time for the round trips: this thread spends much of them waiting on the socket, and
// waiting does not show in CPU time. The encode and store benchmarks work on the calling thread
// and keep the default.
BENCHMARK(BM_SwitchRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BugReportEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BugReportStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoginRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BugReportRoundTrip)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
