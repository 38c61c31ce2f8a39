// The leaderboard panel, driven by taps and typing, against the real server on loopback.

#include <gtest/gtest.h>

#include "leaderboard/leaderboard_item_controller.h"
#include "leaderboard_fixture.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"

namespace lr::leaderboard_test {
namespace {

// Checks the name rule directly, then plays the panel as a user would, by opening, typing,
// confirming, dragging and closing it. Opening without a saved name leads to the name panel, and
// an accepted name is saved, posted and followed by the board; a saved name leads straight to the
// board. Records and saved names are put in place before the panel opens, and the tests then step
// frames until the expected view or rows appear.
TEST(LeaderboardNames, EntryFollowsTheNamePatternAndRefusesBars) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    // A name starts with a letter and needs a second character, which may be a space, a dot or an
    // underscore. Digits, hyphens, bars and non-ASCII letters are refused. The last two cases mark
    // the length limit: 32 letters pass and 33 do not.
    const Case cases[] = {
        {"Ann", true},
        {"Ann Lee", true},
        {"A ", true},
        {"Ann.", true},
        {"a_b", true},
        {"A", false},
        {" Ann", false},
        {"Ann2", false},
        {"R2D2", false},
        {"Ann-Lee", false},
        {"", false},
        {"A|b", false},
        {"J\xc3\xbcrgen", false},
        {"Abcdefghijklmnopqrstuvwxyzabcdef", true},
        {"Abcdefghijklmnopqrstuvwxyzabcdefg", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeaderboardViewController::IsAcceptableName(c.typed), c.accepted) << c.typed;
    }
}

class LeaderboardScreen : public LeaderboardTest {
  protected:
    // Build is left to each test, so that records and a saved name can be in place before the
    // client and panel exist.
    void SetUp() override {
        LeaderboardTest::SetUp();
        StartServer();
    }
    /// Opens the panel without a saved name and waits for the name panel.
    void OpenToNamePanel() {
        Open();
        ASSERT_TRUE(FramesUntil([&] { return Shown(view->setUsernameView); }));
        EXPECT_FALSE(Shown(view->leaderboardView));
    }
    /// Opens the panel with a saved name and waits until the board is asked for.
    void OpenToBoard() {
        // The version is compared with its value before opening because a row count would not do:
        // with maxUser 0 the board stays empty and the wait would run out.
        const size_t before = view->ShownRowsVersion();
        Open();
        ASSERT_TRUE(FramesUntil([&] { return view->ShownRowsVersion() > before; }));
        EXPECT_TRUE(Shown(view->leaderboardView));
        EXPECT_FALSE(Shown(view->setUsernameView));
    }
    // The tap on the field comes first so that the typed text goes to it.
    void EnterName(const std::string& typed) {
        Tap("UsernameInput");
        Type(typed);
        Tap("ConfirmBtn");
    }
    // A hidden label counts as no error, whatever text it still holds.
    std::string ErrorText() { return Shown(view->errorTxt) ? view->errorTxt->text : ""; }
    UiText* RowLabel(size_t row, const char* name) {
        // A row that has not been made yet makes at() throw, so callers wait for the row count
        // first.
        auto* item = view->listLeaderboardItemControl.at(row).Get();
        return item->Object().FindChild(name)->GetComponent<UiText>();
    }
};

TEST_F(LeaderboardScreen, AFreeNameIsSavedPostedAndShownWithItsRow) {
    PostAs("Cy", 900);
    PostAs("Bob", 500);
    Build();
    score->UpdateHighScore(250);  // no name yet: nothing posted
    OpenToNamePanel();

    // The two trailing spaces are trimmed before the name is saved, and the field shows the
    // trimmed form as well.
    EnterName("Zed Runner  ");
    ASSERT_TRUE(FramesUntil([&] { return Shown(view->leaderboardView); }));
    EXPECT_FALSE(Shown(view->setUsernameView));
    EXPECT_EQ(store->GetString(LeaderboardManager::SAVED_USER_NAME_PPK), "Zed Runner");
    EXPECT_EQ(view->usernameInput->Text(), "Zed Runner");
    // Saving the name posts the best score of 250 that was stored while there was no name.
    ASSERT_TRUE(
        FramesUntil([&] { return BoardText().find("Zed Runner|250") != std::string::npos; }));

    // The first board may miss the post; the next opening shows the name in third place.
    view->CloseBtn();
    OpenToBoard();
    // Rows appear one at a time, so the third may come well after the board itself. With 900 and
    // 500 above it, 250 ranks third.
    ASSERT_TRUE(FramesUntil([&] { return view->ShownRows().size() == 3; }));
    EXPECT_EQ(view->localUsernameTxt->text, "3. Zed Runner");
    EXPECT_EQ(view->localLevelTxt->text, "Score: 250");
    EXPECT_EQ(RowLabel(2, LeaderboardItemController::kUsernameName)->text, "3. Zed Runner");
    const Color blue{0, 0, 1, 1};
    EXPECT_EQ(RowLabel(2, LeaderboardItemController::kUsernameName)->color, blue);
    EXPECT_EQ(RowLabel(2, LeaderboardItemController::kScoreName)->text, "Score: 250");
    // Row 0 is Cy's, so its score is red, unlike the blue name on the player's own row.
    EXPECT_EQ(RowLabel(0, LeaderboardItemController::kScoreName)->color, (Color{1, 0, 0, 1}));
}

TEST_F(LeaderboardScreen, RefusedAndTakenNamesKeepThePlayerOnTheNamePanel) {
    PostAs("Bob", 10);
    Build();
    OpenToNamePanel();
    struct Case {
        const char* typed;
        const char* error;
    };
    // The first four break the name rule; "Bob" passes it and is refused because the board already
    // has that name.
    for (const Case& c : {Case{" Ann", LeaderboardViewController::kInvalidNameText},
                          Case{"A", LeaderboardViewController::kInvalidNameText},
                          Case{"Ann7", LeaderboardViewController::kInvalidNameText},
                          Case{"Ann|x", LeaderboardViewController::kInvalidNameText},
                          Case{"Bob", LeaderboardViewController::kNameTakenText}}) {
        // A refused name stays in the field, as the last check in this loop shows, so it is
        // cleared before the next one is typed.
        view->usernameInput->SetText("");
        EnterName(c.typed);
        ASSERT_TRUE(FramesUntil([&] { return ErrorText() == c.error; })) << c.typed;
        EXPECT_TRUE(Shown(view->setUsernameView)) << c.typed;
        EXPECT_FALSE(view->usernameInput->Text().empty());
    }
    // None of the five refusals may have saved a name.
    EXPECT_EQ(store->GetString(LeaderboardManager::SAVED_USER_NAME_PPK), "");
    // "bob" is another name on a case-sensitive board.
    view->usernameInput->SetText("");
    EnterName("bob");
    ASSERT_TRUE(FramesUntil([&] { return Shown(view->leaderboardView); }));
    EXPECT_EQ(store->GetString(LeaderboardManager::SAVED_USER_NAME_PPK), "bob");
}

TEST_F(LeaderboardScreen, RowsAreCappedByMaxUserAndAppearOneEveryFiftyMilliseconds) {
    for (int i = 0; i < 250; ++i) PostAs("P" + std::to_string(i), i);
    // P249 and P248 score higher, so P247 stands third in both capped and uncapped boards.
    store->SetString(LeaderboardManager::SAVED_USER_NAME_PPK, "P247");
    Build();
    struct Case {
        int maxUser;
        size_t rows;
    };
    // A maxUser of 100 cuts the board, -1 shows the whole of it and 0 shows nothing. The empty
    // case follows the longest one, so it also proves that rows left from earlier openings are
    // hidden.
    for (const Case& c : {Case{100, 100}, Case{-1, 250}, Case{0, 0}}) {
        client->maxUser = c.maxUser;
        OpenToBoard();
        // The board arrives, then one row per 0.05 s of game time.
        if (c.rows > 0) {
            // The reply takes real time, not game time, so row timing is measured from the first
            // row on. With no rows this wait could never end well, so it is skipped.
            ASSERT_TRUE(FramesUntil([&] { return !view->ShownRows().empty(); }));
        }
        const size_t first = view->ShownRows().size();
        // Half a second at 0.05 s a row gives about 10 new rows; the tolerance of 1.5 absorbs
        // frame rounding.
        Seconds(0.5f);
        if (c.rows > 20) {
            EXPECT_NEAR(static_cast<double>(view->ShownRows().size() - first), 10, 1.5)
                << c.maxUser;
        }
        // Enough game time for the full count plus half a second to spare: 100 rows get 5.5 s and
        // 250 rows get 13 s. Waiting past the end also shows that no extra row follows.
        Seconds(0.05f * static_cast<float>(c.rows) + 0.5f);
        EXPECT_EQ(view->ShownRows().size(), c.rows) << c.maxUser;
        size_t active = 0;
        // The list keeps pooled rows after a close, so its size says nothing about this opening;
        // the active ones are counted instead.
        for (const auto& row : view->listLeaderboardItemControl) active += Shown(row);
        EXPECT_EQ(active, c.rows) << c.maxUser;
        if (c.rows > 0) {
            EXPECT_EQ(view->localUsernameTxt->text, "3. P247");
            EXPECT_EQ(view->ShownRows().front().name, "P249");
        }
        view->CloseBtn();
        Frames(1);
    }
    // Rows are pooled: the longest board made every row there is.
    EXPECT_EQ(view->listLeaderboardItemControl.size(), 250u);
}

TEST_F(LeaderboardScreen, TheBoardScrollsByDrag) {
    for (int i = 0; i < 40; ++i) PostAs("P" + std::to_string(i), i);
    store->SetString(LeaderboardManager::SAVED_USER_NAME_PPK, "P0");
    Build();
    OpenToBoard();
    ASSERT_TRUE(FramesUntil([&] { return view->ShownRows().size() == 40; }));
    Frames(2);
    // The scroll view sits on the parent of the content that holds the rows.
    UiScrollView* scroll = view->contentTrans->Parent()->GetComponent<UiScrollView>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->MaxScroll(), 0);
    const Vec2 from = view->contentTrans->Parent()->GetComponent<UiRect>()->ScreenCenter();
    engine->GetInput().FeedPointerDown(from);
    Frames(1);
    // Ten moves of 30 carry the pointer 300 in all, with a frame after each so the drag is seen as
    // steady movement. The offset has to pass 150, half of that distance.
    for (int step = 1; step <= 10; ++step) {
        engine->GetInput().FeedPointerMove(from + Vec2{0, -30.0f * step});
        Frames(1);
    }
    engine->GetInput().FeedPointerUp(from + Vec2{0, -300});
    Frames(1);
    EXPECT_GT(scroll->ScrollOffset(), 150);
}

TEST_F(LeaderboardScreen, ClosingBeforeTheBoardArrivesBuildsNoRows) {
    PostAs("Ann", 5);
    store->SetString(LeaderboardManager::SAVED_USER_NAME_PPK, "Ann");
    Build();
    Open();
    // No frame runs between opening and closing, so any reply reaches a panel that is already
    // closed.
    view->CloseBtn();
    FramesFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(view->ShownRows().empty());
    // An empty pool shows that no row was made at all, not merely that none is visible.
    EXPECT_TRUE(view->listLeaderboardItemControl.empty());
}

}  // namespace
}  // namespace lr::leaderboard_test
