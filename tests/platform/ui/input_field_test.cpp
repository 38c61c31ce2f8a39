// Typing into an input field through scripted pointer, key and text events.

#include "platform/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/utf8.h"
#include "ui_fixture.h"

namespace lr {
namespace {

using testing::UiFixture;

TEST(Utf8, EditingStepsOverWholeCodePoints) {
    // Bytes per character are 1, 2, 3, 4 and 1, so the characters start at offsets 0, 1, 3, 6 and
    // 10 and the string is 11 bytes long.
    const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x97z";  // a é € 🚗 z
    EXPECT_EQ(Utf8Length(s), 5u);
    EXPECT_EQ(Utf8Offset(s, 2), 3u);
    // An index past the last character clamps to the byte length instead of running off the end.
    EXPECT_EQ(Utf8Offset(s, 9), s.size());
    std::vector<size_t> forward, backward;
    for (size_t p = 0; p < s.size(); p = Utf8NextBoundary(s, p)) forward.push_back(p);
    for (size_t p = s.size(); p > 0; p = Utf8PreviousBoundary(s, p)) backward.push_back(p);
    EXPECT_EQ(forward, (std::vector<size_t>{0, 1, 3, 6, 10}));
    // Each position is recorded before stepping, so this walk begins at the end offset, 11, and
    // stops without listing 0.
    EXPECT_EQ(backward, (std::vector<size_t>{11, 10, 6, 3, 1}));

    // Malformed bytes: each reads as one replacement character and is dropped by sanitising.
    const std::string bad = "x\xC3(\xE2\x82\xFFy\n\t\x7F";
    // 0xC3 needs a continuation byte and "(" is not one, so only 0xC3 is dropped; E2 82 is cut
    // short by FF and all three go, as do newline, tab and DEL.
    EXPECT_EQ(SanitizeSingleLine(bad), "x(y");
    size_t pos = 1;
    EXPECT_EQ(DecodeUtf8(bad, pos), U'\uFFFD');
    // Decoding moved past the bad byte alone, so the "(" after it is still read as itself.
    EXPECT_EQ(pos, 2u);
    EXPECT_EQ(SanitizeSingleLine("\xC0\xAF"), "");  // overlong '/'
    std::string round;
    AppendUtf8(round, U'\U0001F697');
    EXPECT_EQ(round, "\xF0\x9F\x9A\x97");
}

class InputFieldTest : public UiFixture {
  protected:
    void SetUp() override {
        canvas = &MakeCanvas({720, 1280});
        SceneObject& o = MakeRect(*canvas, "Username", {0.5f, 0.5f}, {0, 0}, {400, 80});
        field = &o.AddComponent<UiInputField>();
        field->placeholder = "Your name";
        field->onValueChanged = [this](const std::string& t) { changes.push_back(t); };
        field->onEndEdit = [this](const std::string& t) { ends.push_back(t); };
    }
    // Text is fed before the frame that handles it, so one call gives at most one entry in
    // `changes`, however many characters it holds.
    void Type(std::string_view text) {
        engine.GetInput().FeedText(text);
        Frame();
    }
    // The release is fed after the frame, so that frame sees the key held. The parameter needs
    // `lr::` because this method's name hides the type here.
    void Key(lr::Key key) {
        engine.GetInput().FeedKey(key, true);
        Frame();
        engine.GetInput().FeedKey(key, false);
    }
    SceneObject* canvas = nullptr;
    UiInputField* field = nullptr;
    std::vector<std::string> changes, ends;
    // The centre of the 720x1280 canvas, where SetUp centres the field.
    const Vec2 onField{360, 640};
};

TEST_F(InputFieldTest, FocusesOnTapAndTakesTypedTextAndEditingKeys) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->Text(), "");
    Tap(onField);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(engine.GetInput().PointerConsumed());

    Type("Rac");
    Type("er");
    EXPECT_EQ(field->Text(), "Racer");
    Key(Key::Backspace);
    EXPECT_EQ(field->Text(), "Race");
    Key(Key::Home);
    Type(">");
    // The caret goes from 1, after ">", to 2, after "R", so Delete takes the "a".
    Key(Key::Right);
    Key(Key::Delete);
    EXPECT_EQ(field->Text(), ">Rce");
    Key(Key::End);
    Key(Key::Left);
    Type("_");
    EXPECT_EQ(field->Text(), ">Rc_e");
    EXPECT_EQ(field->CaretPosition(), 4u);
    Key(Key::Delete);
    Key(Key::Delete);  // at the end: nothing
    EXPECT_EQ(field->Text(), ">Rc_");
    // Caret moves and the Delete at the end add no entry: only real edits are reported.
    EXPECT_EQ(changes,
              (std::vector<std::string>{"Rac", "Racer", "Race", ">Race", ">Rce", ">Rc_e", ">Rc_"}));

    Key(Key::Enter);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{">Rc_"}));
    Type("more");
    EXPECT_EQ(field->Text(), ">Rc_");
}

TEST_F(InputFieldTest, LimitCountsCodePointsAndBackspaceRemovesWholeOnes) {
    field->characterLimit = 4;
    Tap(onField);
    Type("\xC3\xA9t\xC3\xA9");                 // "été": 3 code points, 5 bytes
    Type("\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97");  // two cars: only one fits
    // "été" uses three of the four places, so the first car fills the last one and the second is
    // cut off whole.
    EXPECT_EQ(field->Text(), "\xC3\xA9t\xC3\xA9\xF0\x9F\x9A\x97");
    EXPECT_EQ(Utf8Length(field->Text()), 4u);
    Type("x");
    EXPECT_EQ(Utf8Length(field->Text()), 4u);
    Key(Key::Backspace);
    Key(Key::Backspace);
    EXPECT_EQ(field->Text(), "\xC3\xA9t");
    Type("a\nb\x01");  // control characters never enter a single-line field
    EXPECT_EQ(field->Text(), "\xC3\xA9tab");

    // Setting the text applies the same rules.
    field->SetText("  line\none\xF0\x9F\x9A\x97  ");
    // Leading spaces count towards the limit, and the change is reported as typed text is.
    EXPECT_EQ(field->Text(), "  li");
    EXPECT_EQ(changes.back(), "  li");
}

TEST_F(InputFieldTest, TappingElsewhereOrHidingEndsTheFocus) {
    Tap(onField);
    Type("Ann");
    Tap({100, 100});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Ann"}));

    // A second field takes the focus from the first.
    SceneObject& o = MakeRect(*canvas, "Other", {0.5f, 0.25f}, {0, 0}, {400, 80});
    auto& other = o.AddComponent<UiInputField>();
    Tap(onField);
    // Anchors measure upwards but pointers downwards: a quarter up 1280 is 320, which is 960 from
    // the top.
    Tap({360, 960});
    EXPECT_TRUE(other.IsFocused());
    EXPECT_FALSE(field->IsFocused());
    // The second entry comes from `field` losing focus although nothing was typed; `other` has no
    // callback that adds to `ends`.
    EXPECT_EQ(ends.size(), 2u);

    // Hiding the focused field drops the focus without ending an edit; typing goes nowhere.
    o.SetActive(false);
    // No frame runs in between: focus is already gone when SetActive returns.
    EXPECT_FALSE(other.IsFocused());
    Type("zz");
    EXPECT_EQ(other.Text(), "");
    EXPECT_EQ(field->Text(), "Ann");

    field->interactable = false;
    Tap(onField);
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, ReportsFocusChangesForTheOnScreenKeyboard) {
    std::vector<bool> keyboard;
    ui.SetTextInputHandler([&](bool on) { keyboard.push_back(on); });
    Tap(onField);
    Key(Key::Escape);
    Frame();
    // The extra idle frame adds nothing, as the handler hears changes of focus and not its state
    // at each frame.
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace lr
