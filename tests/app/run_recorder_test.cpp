// The run report's lists stay bounded however long the run.

#include "app/run_recorder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/first_and_latest.h"
#include "app/frame_stats.h"
#include "platform/core/engine.h"

namespace lr {
namespace {

// Checks the bounded list on its own and then through the recorder's JSON report. The list is fed
// 0, 1, 2 and so on, so each kept value names its own position. The recorder tests step an Engine
// one frame per state change and turn the reported times back into frame numbers, which shows
// exactly which changes survived.
TEST(FirstAndLatest, KeepsTheFirstAndTheLatestAndCountsTheRest) {
    struct Case {
        size_t first, latest;
        int added;
        std::vector<int> kept;
        uint64_t dropped;
    };
    // In {3, 2, 6}, items 0 to 2 fill the first part and 3 to 5 compete for two latest places, so
    // 3 is dropped. Five items fit exactly and drop nothing; the last two rows give one part no
    // room at all.
    const Case cases[] = {
        {3, 2, 4, {0, 1, 2, 3}, 0},    {3, 2, 5, {0, 1, 2, 3, 4}, 0}, {3, 2, 6, {0, 1, 2, 4, 5}, 1},
        {3, 2, 9, {0, 1, 2, 7, 8}, 4}, {0, 2, 5, {3, 4}, 3},          {3, 0, 5, {0, 1, 2}, 2},
    };
    for (const Case& c : cases) {
        FirstAndLatest<int> list(c.first, c.latest);
        for (int i = 0; i < c.added; ++i) list.Add(i);
        std::vector<int> kept;
        list.ForEach([&](int item) { kept.push_back(item); });
        EXPECT_EQ(kept, c.kept) << c.first << "+" << c.latest << " of " << c.added;
        EXPECT_EQ(list.Kept(), c.kept.size());
        EXPECT_EQ(list.Dropped(), c.dropped);
    }
}

class RunRecorderTest : public ::testing::Test {
  protected:
    /// Records `count` state changes, one a frame, and returns the report.
    nlohmann::json ReportAfter(int count) {
        RunRecorder recorder(engine);
        for (int i = 0; i < count; ++i) {
            // The frame comes before the record, so the first change is stamped 1/60 s rather than
            // 0; FrameOf() subtracts that one frame again.
            engine.Frame(1.0f / 60);
            recorder.RecordState(static_cast<GameState>(i % 4));
        }
        FrameStats stats;
        return nlohmann::json::parse(recorder.ToJson(count, stats, stats, -1));
    }
    // Rounding absorbs the error of summed float steps: a time near 166.667 s gives 10000, hence
    // frame 9999.
    static int FrameOf(const nlohmann::json& change) {
        return static_cast<int>(std::lround(change["t"].get<double>() * 60)) - 1;
    }
    Engine engine;
};

TEST_F(RunRecorderTest, AShortRunListsEveryStateChangeAndNothingElse) {
    const nlohmann::json r = ReportAfter(7);
    ASSERT_EQ(r["stateChanges"].size(), 7u);
    EXPECT_EQ(r["stateChanges"][0]["state"], "Prepare");
    // The states cycle by i % 4, so the seventh change has value 2.
    EXPECT_EQ(r["stateChanges"][6]["state"], "Revive");
    // The key is left out, not written as 0, when nothing was dropped.
    EXPECT_FALSE(r.contains("stateChangesDropped"));
}

TEST_F(RunRecorderTest, ALongRunListsTheFirstAndTheLatestStateChangesAndCountsTheDropped) {
    constexpr int kChanges = 10'000;
    const size_t first = RunRecorder::kFirstStateChanges, latest = RunRecorder::kLatestStateChanges;
    const nlohmann::json r = ReportAfter(kChanges);
    const nlohmann::json& changes = r["stateChanges"];
    ASSERT_EQ(changes.size(), first + latest);
    EXPECT_EQ(r["stateChangesDropped"], kChanges - first - latest);
    EXPECT_EQ(FrameOf(changes[0]), 0);
    EXPECT_EQ(FrameOf(changes[first - 1]), static_cast<int>(first) - 1);
    // The seam between the two parts: the entry before it is the last of the first changes, and
    // this one must jump ahead to the oldest of the latest.
    EXPECT_EQ(FrameOf(changes[first]), kChanges - static_cast<int>(latest));
    EXPECT_EQ(FrameOf(changes.back()), kChanges - 1);
    EXPECT_EQ(changes.back()["state"], GameStateName(static_cast<GameState>((kChanges - 1) % 4)));
}

}  // namespace
}  // namespace lr
