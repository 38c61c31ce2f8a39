// Scene loads the engine runs after a delay, whatever the scene holds.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/system/log.h"

namespace lr {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Each test starts with scene A loaded and B and C registered beside it. A scene's builder adds
// one object and raises the load count.
class DelayedLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "C"})
            engine.RegisterScene(name, [this, name](Scene& s) {
                s.CreateObject(name);
                ++loads;
            });
        engine.LoadSceneNow("A");
        // Loading A above ran its builder too, so the count restarts here and covers a test's own
        // loads.
        loads = 0;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kDt);
    }
    Engine engine;
    int loads = 0;
};

TEST_F(DelayedLoadTest, LoadsAtTheEndOfTheFrameItComesDueIn) {
    // The scene holds no behaviour at all: the engine keeps the request itself.
    Frames(1);
    ASSERT_TRUE(engine.LoadScene("B", 0.5f));
    EXPECT_TRUE(engine.LoadPending());
    // At 1/60 s a frame, 29 frames make about 0.483 s, short of the 0.5 s delay. The 30th brings
    // the load.
    Frames(29);
    EXPECT_EQ(engine.GetScene().Name(), "A");
    Frames(1);
    EXPECT_EQ(engine.GetScene().Name(), "B");
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(engine.LoadPending());
    Frames(60);
    EXPECT_EQ(loads, 1) << "a load happens once";
}

TEST_F(DelayedLoadTest, TheFirstRequestToComeDueWinsAndTheOthersGoWithTheScene) {
    struct Case {
        float firstDelay, secondDelay;
        const char* loaded;
    };
    // With 0.5 then 0.2, C comes due first and B is dropped. Equal delays go to the later request,
    // so C wins the tie.
    for (Case c : {Case{0.5f, 0.2f, "C"}, Case{0.2f, 0.5f, "B"}, Case{0.0f, 0.0f, "C"}}) {
        SCOPED_TRACE(testing::Message() << c.firstDelay << " then " << c.secondDelay);
        engine.LoadSceneNow("A");
        loads = 0;
        engine.LoadScene("B", c.firstDelay);
        engine.LoadScene("C", c.secondDelay);
        // One second outlasts both delays, so a losing request that was still alive would show as
        // a second load.
        Frames(60);
        EXPECT_EQ(engine.GetScene().Name(), c.loaded);
        EXPECT_EQ(loads, 1);
    }
}

TEST_F(DelayedLoadTest, AnUnknownSceneIsRefusedAtOnce) {
    ScopedLogCapture log;
    EXPECT_FALSE(engine.LoadScene("Nowhere", 0.5f));
    EXPECT_FALSE(engine.LoadPending());
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace lr
