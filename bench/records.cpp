// The records at start-up: full ranking tables and a hundred user records must load in well under
// 50 ms and hold well under 10 MB, because no replay's input words are read until it is watched.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <string>

#include "core/Settings.h"
#include "core/Singleton.h"
#include "records/RecordDatabase.h"
#include "Guarded.h"
#include "WorkDirectory.h"

namespace {
std::string numbered(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// A ./record/ as a long-time player has it: every place taken, each naming its replays, and 100 user records.
class FullRecords {
public:
    // In a fresh directory of its own.
    FullRecords() : place("records") {
        singleton<CustomOption>::replace(new CustomOption);
        RecordDatabase db;
        for (int i = 0; i < 20; ++i) {
            ScoreRecord s(nullptr);
            s.score = 1000000u * static_cast<uint64_t>(i + 1);
            s.setValid();
            for (int k = 0; k < 6; ++k) s.replays[k]->setName(numbered("./record/%d2004081514%04d.kvr", k + 1, i).c_str());
            db.getScoreTable()->insert(s);
            for (uint16_t stage = 1; stage <= 6; ++stage) {
                StageTimeRecord t(nullptr);
                t.time = 3000u + static_cast<uint32_t>(i);
                t.setValid();
                t.replay->setName(numbered("./record/%d2004081515%04d.kvr", stage, i).c_str());
                db.getStageTable(stage)->insert(t);
            }
        }
        for (int r = 0; r < 100; ++r) {
            smart_ptr<ReplayData> replays[6];
            for (auto& replay : replays) {
                replay = smart_ptr<ReplayData>(new ReplayData(nullptr));
                replay->notSavable = 0;
            }
            UserRecord user(replays);
            user.save(numbered("player%03d", r).c_str());
        }
    }
    ~FullRecords() { singleton<CustomOption>::release(); }

private:
    bench::WorkDirectory place;
};

void RecordDatabaseStartUp(benchmark::State& state) {
    FullRecords records;
    size_t heap = 0;
    size_t users = 0;
    for (auto _ : state) {
        size_t before = mallinfo2().uordblks;
        auto* db = new RecordDatabase;
        heap = mallinfo2().uordblks - before;
        users = db->getUserRecordList()->size();
        benchmark::DoNotOptimize(db);
        delete db;
    }
    state.counters["heapMB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
    state.counters["userRecords"] = static_cast<double>(users);
}
QS_BENCHMARK(RecordDatabaseStartUp)->Unit(benchmark::kMillisecond);

// Watching one replay: the file read and its 115 KB of input words made.
void ReplayLoad(benchmark::State& state) {
    FullRecords records;
    smart_ptr<ReplayData> replay(new ReplayData("./record/player000_0.kvr"));
    for (auto _ : state) benchmark::DoNotOptimize(replay->load());
}
QS_BENCHMARK(ReplayLoad)->Unit(benchmark::kMicrosecond);
} // namespace
