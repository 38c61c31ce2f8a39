#pragma once
// A single-line text input field.

#include <functional>
#include <string>

#include "platform/ui/text_painter.h"
#include "platform/ui/ui_graphic.h"

namespace lr {

class Input;

/// A one-line text entry drawn in its UiRect (put a UiImage on the same object for its
/// background). A tap on it focuses it (one field per scene has the focus); a tap anywhere
/// else, Enter or Escape ends the edit. While focused it takes the UTF-8 text typed this frame
/// (control characters and malformed bytes dropped) at the caret, and Backspace, Delete, Left,
/// Right, Home and End. A blinking caret is drawn while focused; the text scrolls to keep the
/// caret in view. `placeholder` shows, greyed, while the text is empty.
class UiInputField final : public ComponentOf<UiInputField, UiGraphic> {
  public:
    UiInputField() = default;
    UiInputField(const UiInputField& other);

    /// Maximum length in code points; 0 = unlimited.
    int characterLimit = 0;
    std::string placeholder;
    float fontSize = 32;  ///< canvas units
    bool bold = false;
    Color textColor = Color::Black();
    Color placeholderColor{0.45f, 0.45f, 0.45f, 0.8f};
    Color caretColor = Color::Black();
    /// Space kept free left and right of the text, in canvas units.
    float padding = 12;
    /// When false taps do not focus the field.
    bool interactable = true;

    /// Called with the new text whenever the text changes (typing or SetText).
    std::function<void(const std::string&)> onValueChanged;
    /// Called with the text when an edit ends: Enter, Escape or a tap elsewhere.
    std::function<void(const std::string&)> onEndEdit;

    const std::string& Text() const { return text_; }
    /// Replaces the text (made single-line and cut to `characterLimit`); the caret goes to the
    /// end. Calls onValueChanged when the text changed.
    void SetText(std::string_view text);
    /// SetText without calling onValueChanged.
    void SetTextWithoutNotify(std::string_view text);

    bool IsFocused() const { return focused_; }
    /// Takes the focus (ending another field's edit). Nothing when not live.
    void Focus();
    /// Ends the edit (calls onEndEdit) when focused.
    void EndEdit();
    /// Caret position as a byte offset into Text(), always on a code point boundary.
    size_t CaretPosition() const { return caret_; }

    /// Applies this frame's typed text and editing keys. Input phase, called by UiSystem for the
    /// focused field.
    void HandleKeys(const Input& input);

    void Paint(const UiLayout& layout, UiPaintContext& context) override;

  protected:
    void LiveChanged(bool live) override;

  private:
    void Insert(std::string_view typed);
    void Changed();
    TextStyle StyleFor(bool showingPlaceholder) const;

    std::string text_;
    size_t caret_ = 0;
    bool focused_ = false;
    float scrollPx_ = 0;
    double caretResetAt_ = -1;  // real time of the last edit: the caret shows solid after it
    bool caretMoved_ = false;
};

}  // namespace lr
