// Envelope round trip: build a command around a 1 KiB record, write it, parse it and dispatch
// it to a handler that converts the record, against writing and parsing the bare record. Beyond
// the record's own write and read, the envelope escapes the record's text into its data member
// and unescapes it again, and the dispatch finds the buffer, copies its handler list and
// broadcasts the record on the bus. Both run five times so that the ratio compares medians.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

#include "bench/MedianReporter.h"
#include "engine/core/Log.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/net/BufferManager.h"
#include "protocol/BookInfo.h"

using namespace game;
using namespace protocol;

namespace {

protocol::BookInfo MakeRecord() {
    protocol::BookInfo book{
        "animals", "0%https://content.example.org/bundles/%animals%3%1048576", {}};
    for (int i = 0; book.bundleURL.size() + book.pages.size() * 14 < 1024; ++i) {
        book.pages.push_back(std::to_string(i) + "_animals");
    }
    return book;
}

void EnvelopeRoundTrip(benchmark::State& state) {
    MessengerInternal::Reset();
    BufferManager manager;
    const protocol::BookInfo record = MakeRecord();
    size_t pages = 0;
    Messenger<std::optional<protocol::BookInfo>>::AddListener(
        protocol::INFO_COMMAND::BOOK_INFO,
        [&pages](const std::optional<protocol::BookInfo>& book) { pages += book->pages.size(); });
    for (auto _ : state) {
        protocol::ServerCommandView view(protocol::COMMAND_FAMILY::INFO,
                                         static_cast<int32_t>(protocol::INFO_COMMAND::BOOK_INFO),
                                         record);
        std::string text = protocol::JsonHelper::ToJson(view);
        manager.ExecuteCommand(text);
    }
    benchmark::DoNotOptimize(pages);
    MessengerInternal::Reset();
}

void PlainRecordRoundTrip(benchmark::State& state) {
    const protocol::BookInfo record = MakeRecord();
    size_t pages = 0;
    for (auto _ : state) {
        nlohmann::json json = {{"bookName", record.bookName},
                               {"bundleURL", record.bundleURL},
                               {"pages", record.pages}};
        std::string text = json.dump();
        nlohmann::json parsed = nlohmann::json::parse(text);
        protocol::BookInfo copy{parsed["bookName"].get<std::string>(),
                                parsed["bundleURL"].get<std::string>(),
                                parsed["pages"].get<std::vector<std::string>>()};
        pages += copy.pages.size();
    }
    benchmark::DoNotOptimize(pages);
}

BENCHMARK(EnvelopeRoundTrip)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(PlainRecordRoundTrip)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsole(false);
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const double envelope = Milliseconds(reporter, "EnvelopeRoundTrip");
    const double plain = Milliseconds(reporter, "PlainRecordRoundTrip");
    std::printf("envelope round trip %.2f us, bare record dump and parse %.2f us\n",
                envelope * 1000, plain * 1000);
    std::printf("envelope / bare record x%.2f (aim <= 1.50)\n", envelope / plain);
    return 0;
}
