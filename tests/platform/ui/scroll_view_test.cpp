// Lists: rows stacked by a vertical layout inside a clipped, draggable scroll view.

#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/vertical_layout.h"
#include "ui_fixture.h"

namespace lr {
namespace {

using testing::UiFixture;

class ListTest : public UiFixture {
  protected:
    void SetUp() override {
        SceneObject& canvas = MakeCanvas({720, 1280});
        view =
            &MakeRect(canvas, "Board", {0.5f, 0.5f}, {0, 0}, {600, 400});  // y 440..840 on screen
        content = &MakeRect(*view, "Content", {0.5f, 1}, {0, 0}, {600, 0});
        content->GetComponent<UiRect>()->pivot = {0.5f, 1};
        layout = &content->AddComponent<UiVerticalLayout>();
        layout->padding = {10, 10, 10, 10};
        layout->spacing = 5;
        scroll = &view->AddComponent<UiScrollView>(content->GetComponent<UiRect>());
        for (int i = 0; i < 20; ++i) {
            UiButton& row = MakeButton(*content, "Row", {0.5f, 0.5f}, {0, 0}, {0, 95}, &clicks[i]);
            rows.push_back(&row.Object());
        }
        Frame();  // lays the rows out
    }
    float RowCentreY(int i) { return rows[i]->GetComponent<UiRect>()->ScreenCenter().y; }
    void Drag(Vec2 from, Vec2 to, int steps) {
        Press(from);
        for (int s = 1; s <= steps; ++s) {
            engine.GetInput().FeedPointerMove(from + (to - from) * (float(s) / steps));
            Frame();
        }
        Release(to);
    }

    SceneObject* view = nullptr;
    SceneObject* content = nullptr;
    UiVerticalLayout* layout = nullptr;
    UiScrollView* scroll = nullptr;
    std::vector<SceneObject*> rows;
    int clicks[20] = {};
};

TEST_F(ListTest, LayoutStacksActiveRowsAndFitsTheContent) {
    EXPECT_FLOAT_EQ(layout->Apply(), 10 + 20 * 95 + 19 * 5 + 10);
    EXPECT_EQ(content->GetComponent<UiRect>()->sizeDelta.y, 2015);
    Rect first = rows[0]->GetComponent<UiRect>()->ScreenRect();
    Rect second = rows[1]->GetComponent<UiRect>()->ScreenRect();
    EXPECT_FLOAT_EQ(first.min.y, 450);  // viewport top 440 + padding 10
    EXPECT_FLOAT_EQ(second.min.y, first.max.y + 5);
    EXPECT_FLOAT_EQ(first.min.x, 70);  // viewport left 60 + padding 10
    EXPECT_FLOAT_EQ(first.max.x, 650);

    // Pooled rows: hidden ones take no room, the rest close up.
    rows[0]->SetActive(false);
    rows[1]->SetActive(false);
    layout->Apply();
    EXPECT_FLOAT_EQ(rows[2]->GetComponent<UiRect>()->ScreenRect().min.y, 450);
    EXPECT_FLOAT_EQ(scroll->MaxScroll(), 10 + 18 * 95 + 17 * 5 + 10 - 400);
}

TEST_F(ListTest, TapsClickRowsButDragsScrollAndGlide) {
    Tap({360, RowCentreY(1)});
    EXPECT_EQ(clicks[1], 1);

    // Row 5 sits below the viewport: clipped away, a tap there reaches nothing.
    float hidden = RowCentreY(5);
    ASSERT_GT(hidden, 840);
    Tap({360, hidden});
    EXPECT_EQ(clicks[5], 0);

    // A drag that starts on a row scrolls instead of clicking it; the content follows the
    // finger the whole way (plus one frame of glide in the release frame).
    Drag({360, 800}, {360, 500}, 10);
    EXPECT_EQ(clicks[3], 0);
    EXPECT_NEAR(scroll->ScrollOffset(), 315, 20);
    float afterDrag = scroll->ScrollOffset();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(scroll->ScrollOffset(), afterDrag + 100);  // glides on after the finger lifts
    for (int i = 0; i < 600; ++i) Frame();
    float settled = scroll->ScrollOffset();
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(scroll->ScrollOffset(), settled);  // and comes to a stop
    EXPECT_LT(settled, scroll->MaxScroll());

    // The row now in the middle of the viewport is the one a tap there clicks.
    int middle = -1;
    for (int i = 0; i < 20; ++i)
        if (std::fabs(RowCentreY(i) - 640) < 50) middle = i;
    ASSERT_GT(middle, 5);
    Tap({360, RowCentreY(middle)});
    EXPECT_EQ(clicks[middle], 1);

    // Dragging far past either end stops at the ends.
    Drag({360, 500}, {360, 1200}, 5);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(scroll->ScrollOffset(), 0);
    scroll->SetScrollOffset(1e6f);
    EXPECT_EQ(scroll->ScrollOffset(), scroll->MaxScroll());
}

TEST_F(ListTest, RowsAreCutAtTheViewportEdges) {
    scroll->SetScrollOffset(50);  // row 0 is half out at the top, row 3 half out at the bottom
    ui.BuildMesh(engine, engine.ScreenSize());
    double area = 0;
    for (const UiVertex& v : ui.Mesh().Vertices()) {
        EXPECT_GE(v.position.y, 440 - 1e-3f);
        EXPECT_LE(v.position.y, 840 + 1e-3f);
    }
    area = ui.Mesh().CoveredArea();
    EXPECT_NEAR(area, 580.0 * 400 - 580.0 * 5 * 4, 580.0 * 5 * 2);  // rows minus the gaps
}

}  // namespace
}  // namespace lr
