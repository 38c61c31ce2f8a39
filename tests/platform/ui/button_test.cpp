// Buttons pressed through the Input feed: clicks, cancelled presses, layering, steering.

#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "ui_fixture.h"

namespace lr {
namespace {

using testing::UiFixture;

// Records what steering code would see in the every-frame phase.
class SteeringProbe : public BehaviourOf<SteeringProbe> {
  public:
    bool pressedSeen = false, consumedSeen = false;
    void Update() override {
        if (GetInput().PointerPressed()) {
            pressedSeen = true;
            consumedSeen = GetInput().PointerConsumed();
        }
    }
};

class ButtonTest : public UiFixture {
  protected:
    void SetUp() override {
        canvas = &MakeCanvas({720, 1280});
        button = &MakeButton(*canvas, "Play", {0.5f, 0.5f}, {0, 0}, {200, 100}, &clicks);
    }
    SceneObject* canvas = nullptr;
    UiButton* button = nullptr;
    int clicks = 0;
    const Vec2 inside{360, 640};
    const Vec2 outside{360, 900};
};

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    Tap(inside);
    EXPECT_EQ(clicks, 1);

    Press(inside);
    EXPECT_TRUE(button->IsPressed());
    engine.GetInput().FeedPointerMove(outside);
    Frame();
    EXPECT_FALSE(button->IsPressed());  // dragged off: normal look while away
    Release(outside);
    EXPECT_EQ(clicks, 1);

    // Dragging off and back on before the release still clicks.
    Press(inside);
    engine.GetInput().FeedPointerMove(outside);
    Frame();
    engine.GetInput().FeedPointerMove(inside);
    Frame();
    Release(inside);
    EXPECT_EQ(clicks, 2);

    // A press that starts outside and ends inside is not a click.
    Press(outside);
    Release(inside);
    EXPECT_EQ(clicks, 2);

    button->interactable = false;
    Tap(inside);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->CurrentTint(), button->disabledColor);
}

TEST_F(ButtonTest, PressAndReleaseFedInOneFrameClickOnce) {
    engine.GetInput().FeedPointerDown(inside);
    engine.GetInput().FeedPointerUp(inside);
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ThePressOnUiIsConsumedForSteering) {
    auto& probe = GetScene().CreateObject("Player").AddComponent<SteeringProbe>();
    Press(inside);
    EXPECT_TRUE(probe.pressedSeen);
    EXPECT_TRUE(probe.consumedSeen);
    Release(inside);

    // A disabled button still keeps its press from steering; the open road does not.
    button->interactable = false;
    probe.pressedSeen = probe.consumedSeen = false;
    Press(inside);
    EXPECT_TRUE(probe.consumedSeen);
    Release(inside);
    probe.pressedSeen = probe.consumedSeen = false;
    Press(outside);
    EXPECT_TRUE(probe.pressedSeen);
    EXPECT_FALSE(probe.consumedSeen);
    Release(outside);
}

TEST_F(ButtonTest, BothHandlersRunAndTheEventSurvivesAClone) {
    static int eventCount = 0;
    eventCount = 0;
    button->clicked.Subscribe(+[] { ++eventCount; });
    Tap(inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(eventCount, 1);

    // A clone copies the handler but not the event's subscribers.
    SceneObject& copy = GetScene().Instantiate(button->Object(), canvas);
    copy.SetName("Copy");
    button->Object().SetActive(false);
    Tap(inside);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(eventCount, 1);
}

/// A list row's own behaviour, called by the row's button.
class Row : public BehaviourOf<Row> {
  public:
    int presses = 0;
    void Pressed() { ++presses; }
};

TEST_F(ButtonTest, ARowClonedFromATemplateCallsAndTintsItsOwnParts) {
    SceneObject& row = GetScene().CreateTemplate("Row");
    row.AddComponent<UiRect>();
    Row& rowBehaviour = row.AddComponent<Row>();
    SceneObject& face = GetScene().CreateObject("Face", &row);
    face.AddComponent<UiRect>();
    UiImage& faceImage = face.AddComponent<UiImage>();
    UiButton& rowButton = row.AddComponent<UiButton>(ButtonHandler(rowBehaviour, &Row::Pressed));
    rowButton.targetImage = &faceImage;

    SceneObject& first = GetScene().Instantiate(row, canvas);
    SceneObject& second = GetScene().Instantiate(row, canvas);
    first.GetComponent<UiButton>()->Click();
    second.GetComponent<UiButton>()->Click();
    second.GetComponent<UiButton>()->Click();
    EXPECT_EQ(first.GetComponent<Row>()->presses, 1);
    EXPECT_EQ(second.GetComponent<Row>()->presses, 2);
    EXPECT_EQ(rowBehaviour.presses, 0);
    EXPECT_EQ(second.GetComponent<UiButton>()->TargetImage(),
              second.Child(0).GetComponent<UiImage>());
}

TEST_F(ButtonTest, TopmostElementTakesThePress) {
    int lowerClicks = 0, upperClicks = 0;
    UiButton& lower = MakeButton(*canvas, "Lower", {0.5f, 0.25f}, {0, 0}, {300, 300}, &lowerClicks);
    UiButton& upper = MakeButton(*canvas, "Upper", {0.5f, 0.25f}, {0, 0}, {100, 100}, &upperClicks);
    const Vec2 shared{360, 960}, lowerOnly{480, 960};
    Tap(shared);
    Tap(lowerOnly);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 1);

    // A child of the lower button drawn later does not steal presses unless it takes input.
    MakeRect(lower.Object(), "Label", {0.5f, 0.5f}, {0, 0}, {300, 300});
    Tap(lowerOnly);
    EXPECT_EQ(lowerClicks, 2);

    // A transparent modal backdrop over everything blocks, and consumes, the press.
    SceneObject& modal = MakeRect(*canvas, "Modal", {0.5f, 0.5f}, {0, 0}, {0, 0});
    modal.GetComponent<UiRect>()->Stretch();
    modal.GetComponent<UiRect>()->blocksInput = true;
    Tap(shared);
    Tap(inside);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(engine.GetInput().PointerConsumed());

    // Faded to nothing, it no longer blocks.
    modal.GetComponent<UiRect>()->alpha = 0;
    Tap(shared);
    EXPECT_EQ(upperClicks, 2);
    // Hidden buttons take nothing; what is below gets the press.
    upper.Object().SetActive(false);
    Tap(shared);
    EXPECT_EQ(lowerClicks, 3);
}

TEST_F(ButtonTest, CanvasesStackBySortOrderAndModalCanvasesBlockThoseBelow) {
    SceneObject& popup = GetScene().CreateObject("Popup");
    auto& popupCanvas = popup.AddComponent<Canvas>();
    popupCanvas.sortOrder = 5;
    int okClicks = 0;
    MakeButton(popup, "Ok", {0.5f, 0.5f}, {0, 0}, {100, 50}, &okClicks);
    Tap(inside);  // both canvases have a button there: the higher sort order wins
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(clicks, 0);

    popupCanvas.blocksInputBelow = true;
    Tap({360, 700});  // outside Ok, inside Play: blocked by the modal canvas
    EXPECT_EQ(clicks, 0);
    popupCanvas.sortOrder = -1;  // now under the main canvas: the modal blocks nothing above
    Tap(inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(okClicks, 1);
}

TEST_F(ButtonTest, AButtonHiddenMidPressDoesNotClickAndClickRunsHandlersOnlyWhenLive) {
    Press(inside);
    button->Object().SetActive(false);
    Frame();
    button->Object().SetActive(true);
    Release(inside);
    EXPECT_EQ(clicks, 0);

    button->Click();
    EXPECT_EQ(clicks, 1);
    button->Object().SetActive(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ButtonsAreFoundByNameAndTappedAtTheirCentre) {
    engine.SetScreenSize({1280, 720});
    EXPECT_EQ(FindActiveButton(GetScene(), "Play"), button);
    EXPECT_EQ(button->ScreenCenter(), (Vec2{640, 360}));
    EXPECT_EQ(FindActiveButton(GetScene(), "Missing"), nullptr);

    // Two buttons of one name: the one drawn on top; hidden ones never.
    int otherClicks = 0;
    UiButton& other = MakeButton(*canvas, "Play", {1, 1}, {-60, -60}, {80, 80}, &otherClicks);
    EXPECT_EQ(FindActiveButton(GetScene(), "Play"), &other);
    other.Object().SetActive(false);
    EXPECT_EQ(FindActiveButton(GetScene(), "Play"), button);

    Tap(FindActiveButton(GetScene(), "Play")->ScreenCenter());
    EXPECT_EQ(clicks, 1);
    canvas->SetActive(false);
    EXPECT_EQ(FindActiveButton(GetScene(), "Play"), nullptr);
}

TEST_F(ButtonTest, StateTintsTheTargetImage) {
    UiImage* image = button->Object().GetComponent<UiImage>();
    image->color = Color::Blue();
    EXPECT_EQ(button->TargetImage(), image);
    Press(inside);
    ui.BuildMesh(engine, engine.ScreenSize());
    EXPECT_EQ(image->DrawnColor(engine.Time().frameCount),
              Tinted(Color::Blue(), button->pressedColor));
    Release(inside);
    ui.BuildMesh(engine, engine.ScreenSize());
    EXPECT_EQ(image->DrawnColor(engine.Time().frameCount), Color::Blue());
    button->interactable = false;
    ui.BuildMesh(engine, engine.ScreenSize());
    EXPECT_EQ(image->DrawnColor(engine.Time().frameCount),
              Tinted(Color::Blue(), button->disabledColor));
}

}  // namespace
}  // namespace lr
