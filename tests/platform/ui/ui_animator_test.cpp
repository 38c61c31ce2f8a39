// Animated panels: named states reach their keyframes with the chosen easing.

#include "platform/ui/ui_animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/log.h"
#include "ui_fixture.h"

namespace lr {
namespace {

using testing::UiFixture;

// Each curve must start at 0 and end at 1, or a panel would miss its keyframe poses. The midpoints
// follow from the powers: 0.5 squared is 0.25, 1 - 0.25 = 0.75 and 1 - 0.5 cubed = 0.875.
TEST(Ease, CurvesRunFromZeroToOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic,
                   Ease::OutBack}) {
        EXPECT_NEAR(ApplyEase(e, 0), 0, 1e-6f);
        EXPECT_NEAR(ApplyEase(e, 1), 1, 1e-6f);
        EXPECT_NEAR(ApplyEase(e, 2), 1, 1e-6f);  // clamped
    }
    EXPECT_FLOAT_EQ(ApplyEase(Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots before settling
}

class UiAnimatorTest : public UiFixture {
  protected:
    // The panel starts at y -300 and the tests count on that pose. The animator is added without
    // states, so each test supplies its own.
    void SetUp() override {
        SceneObject& canvas = MakeCanvas();
        panel = &MakeRect(canvas, "Settings", {0.5f, 0}, {0, -300}, {600, 200});
        rect = panel->GetComponent<UiRect>();
        animator = &panel->AddComponent<UiAnimator>();
    }
    void RunSeconds(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product just under a whole number
        // does not lose one: 0.25 s is 15 frames and 0.3 s is 18.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) Frame();
    }
    // Set in SetUp; the fixture only borrows these and never deletes them.
    SceneObject* panel = nullptr;
    UiRect* rect = nullptr;
    UiAnimator* animator = nullptr;
};

TEST_F(UiAnimatorTest, StateReachesEveryKeyframeChannel) {
    UiKeyframe start, end;
    start.position = Vec2{0, -300};
    start.scale = Vec2{0.5f, 0.5f};
    start.rotation = -90.0f;
    start.alpha = 0.0f;
    end.time = 0.5f;
    end.position = Vec2{0, 150};
    end.scale = Vec2{1, 1};
    end.rotation = 0.0f;
    end.alpha = 1.0f;
    animator->AddState({"settingBtns_Show", {start, end}, false});
    std::vector<std::string> finished;
    // Collecting the names in a list lets the comparison at the end catch a repeated call as well
    // as a missing one.
    animator->onStateFinished = [&](const std::string& name) { finished.push_back(name); };

    ASSERT_TRUE(animator->Play("settingBtns_Show"));
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, -300}));  // first pose applied at once
    EXPECT_EQ(rect->alpha, 0.0f);
    RunSeconds(0.25f);
    EXPECT_TRUE(animator->IsPlaying());
    // Half of the 0.5 s has passed, so y is -300 + 450 * 0.5 = -75, and the other channels are at
    // their midpoints too.
    EXPECT_NEAR(rect->anchoredPosition.y, -75, 0.5f);  // linear: half way
    EXPECT_NEAR(rect->alpha, 0.5f, 0.01f);
    EXPECT_NEAR(panel->LocalScale().x, 0.75f, 0.01f);
    // Wrapped to a signed angle first, because -45 and 315 degrees are the same rotation.
    EXPECT_NEAR(WrapDegrees180(panel->LocalEulerAngles().z), -45, 0.1f);
    // Brings the total to 33 frames, 0.55 s, past the last key, so the final pose must be held
    // exactly and not overshot.
    RunSeconds(0.3f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 150}));
    EXPECT_EQ(rect->alpha, 1.0f);
    EXPECT_NEAR(panel->LocalScale().y, 1.0f, 1e-6f);
    EXPECT_NEAR(WrapDegrees180(panel->LocalEulerAngles().z), 0, 1e-3f);
    EXPECT_EQ(finished, (std::vector<std::string>{"settingBtns_Show"}));
    EXPECT_EQ(animator->CurrentState(), "settingBtns_Show");
}

TEST_F(UiAnimatorTest, StatesStartFromTheCurrentPoseAndEase) {
    // MoveTo is given only a target, so the start is the pose at the time of Play. OutQuad has
    // covered 0.75 of the 400 units after half the time, which puts the panel at y 0.
    animator->AddState(UiAnimationState::MoveTo("In", {0, 100}, 1.0f, Ease::OutQuad));
    animator->AddState(UiAnimationState::MoveTo("Out", {0, -300}, 1.0f, Ease::Linear));
    animator->Play("In");
    RunSeconds(0.5f);
    EXPECT_NEAR(rect->anchoredPosition.y, -300 + 400 * 0.75f, 0.5f);
    // Turning back half way slides from where the panel is, without a jump.
    animator->Play("Out");
    EXPECT_NEAR(rect->anchoredPosition.y, 0, 0.5f);
    RunSeconds(0.5f);
    EXPECT_NEAR(rect->anchoredPosition.y, -150, 0.5f);
    RunSeconds(0.6f);
    EXPECT_EQ(rect->anchoredPosition.y, -300);
    EXPECT_EQ(rect->anchoredPosition.x, 0);  // only keyed channels move
}

TEST_F(UiAnimatorTest, UnknownStatesAreRefusedAndTheDefaultPlaysWhenShownAgain) {
    // With equal ends and zero length, this state shows its whole pose as soon as it plays, so it
    // can be checked below without running a frame.
    animator->AddState(UiAnimationState::Move("Rest", {0, 40}, {0, 40}, 0));
    animator->AddState(UiAnimationState::FadeTo("Hide", 0, 0.2f));
    animator->defaultState = "Rest";
    {
        ScopedLogCapture log;
        EXPECT_FALSE(animator->Play("Nope"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("Nope"), std::string::npos);
    }
    animator->Play("Hide");
    RunSeconds(0.3f);
    EXPECT_EQ(rect->alpha, 0.0f);
    panel->SetActive(false);
    // Becoming active again is what starts the default state, replacing the finished "Hide".
    panel->SetActive(true);
    EXPECT_EQ(animator->CurrentState(), "Rest");
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 40}));

    // A looping state keeps running and wraps its time.
    UiAnimationState pulse;
    pulse.name = "Pulse";
    pulse.loop = true;
    UiKeyframe a, b, c;
    a.scale = Vec2{1, 1};
    b.time = 0.5f;
    b.scale = Vec2{1.2f, 1.2f};
    c.time = 1.0f;
    c.scale = Vec2{1, 1};
    // The first and last keys have the same scale, so the wrap causes no jump.
    pulse.keys = {a, b, c};
    animator->AddState(pulse);
    animator->Play("Pulse");
    RunSeconds(1.25f);
    EXPECT_TRUE(animator->IsPlaying());
    // 1.25 s into a 1 s loop is 0.25 s, half way to the second key: 1 + 0.2 * 0.5 = 1.1.
    EXPECT_NEAR(animator->StateTime(), 0.25f, 1e-3f);
    EXPECT_NEAR(panel->LocalScale().x, 1.1f, 1e-3f);
}

}  // namespace
}  // namespace lr
