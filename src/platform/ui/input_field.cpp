/*
 * Edits and draws one line of UTF-8 text, with the caret kept as a byte offset into it. HandleKeys
 * applies a frame's typing and keys to the focused field, and Paint later scrolls the text to the
 * caret and draws both. Focus is held twice, in the field's own flag and in the scene's
 * UiRegistry, and Focus, EndEdit and LiveChanged keep the two in step. Edits and caret moves only
 * set caretMoved_; the next focused Paint turns that into a new start for the blink.
 */
#include "platform/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/utf8.h"

namespace lr {

// Copies the settings, handlers, text and caret but leaves focus, scroll and blink state at their
// defaults, so a copy of a focused field starts unfocused. A new setting has to be added to this
// list, or copies will get its default.
UiInputField::UiInputField(const UiInputField& other)
    : ComponentOf<UiInputField, UiGraphic>(other),
      characterLimit(other.characterLimit),
      placeholder(other.placeholder),
      fontSize(other.fontSize),
      bold(other.bold),
      textColor(other.textColor),
      placeholderColor(other.placeholderColor),
      caretColor(other.caretColor),
      padding(other.padding),
      interactable(other.interactable),
      onValueChanged(other.onValueChanged),
      onEndEdit(other.onEndEdit),
      text_(other.text_),
      caret_(other.caret_) {}

void UiInputField::SetTextWithoutNotify(std::string_view text) {
    text_ = SanitizeSingleLine(text);
    // The limit counts code points while resize takes bytes: with a limit of 3, "héllo" is cut to
    // the 4 bytes of "hél".
    if (characterLimit > 0) text_.resize(Utf8Offset(text_, static_cast<size_t>(characterLimit)));
    caret_ = text_.size();
    caretMoved_ = true;
}

void UiInputField::SetText(std::string_view text) {
    std::string before = text_;
    SetTextWithoutNotify(text);
    // Compared after cleaning and cutting, so new text that ends up the same as the old calls
    // nothing. The handler is copied first because it may replace onValueChanged while it runs.
    if (text_ != before && onValueChanged) {
        auto handler = onValueChanged;
        handler(text_);
    }
}

// Does not compare texts as SetText does, so call it only after a real edit.
void UiInputField::Changed() {
    caretMoved_ = true;
    if (onValueChanged) {
        auto handler = onValueChanged;
        handler(text_);
    }
}

void UiInputField::Focus() {
    if (!IsActiveAndEnabled() || focused_) return;
    auto& registry = GetScene().Extension<UiRegistry>();
    // The other field's edit ends first, so its onEndEdit runs before this field is marked
    // focused.
    if (UiInputField* other = registry.focused.Get(); other && other != this) other->EndEdit();
    focused_ = true;
    registry.focused = this;
    caret_ = text_.size();
    caretMoved_ = true;
}

void UiInputField::EndEdit() {
    if (!focused_) return;
    // Focus is cleared before the handler runs, so a handler may call Focus on this field again,
    // and a nested EndEdit returns at once.
    focused_ = false;
    auto& registry = GetScene().Extension<UiRegistry>();
    if (registry.focused.Get() == this) registry.focused.Reset();
    if (onEndEdit) {
        auto handler = onEndEdit;
        handler(text_);
    }
}

void UiInputField::LiveChanged(bool live) {
    auto& registry = GetScene().Extension<UiRegistry>();
    if (!live && focused_) {
        // Hiding a field drops its focus quietly, as there is no edit to confirm.
        focused_ = false;
        if (registry.focused.Get() == this) registry.focused.Reset();
    }
    UiRegistry::Track(registry.fields, this, live);
}

void UiInputField::Insert(std::string_view typed) {
    std::string clean = SanitizeSingleLine(typed);
    if (characterLimit > 0) {
        size_t have = Utf8Length(text_);
        // With a limit of 10 and 8 code points present, typing "abcd" inserts "ab". Text already
        // over a limit lowered later gives 0 here instead of wrapping round in the unsigned
        // subtraction.
        size_t room = have >= size_t(characterLimit) ? 0 : size_t(characterLimit) - have;
        clean.resize(Utf8Offset(clean, room));
    }
    if (clean.empty()) return;
    text_.insert(caret_, clean);
    caret_ += clean.size();
    Changed();
}

void UiInputField::HandleKeys(const Input& input) {
    if (!focused_) return;
    if (!input.TextTyped().empty()) Insert(input.TextTyped());
    // Each edit reads text_ and caret_ afresh, since a handler called by Changed may have replaced
    // both.
    if (input.KeyPressed(Key::Backspace) && caret_ > 0) {
        size_t from = Utf8PreviousBoundary(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        Changed();
    }
    if (input.KeyPressed(Key::Delete) && caret_ < text_.size()) {
        size_t to = Utf8NextBoundary(text_, caret_);
        text_.erase(caret_, to - caret_);
        Changed();
    }
    // Moves are gathered in a local so that the blink restarts only if the caret ends up
    // elsewhere. End is applied last and wins over Home.
    size_t caret = caret_;
    if (input.KeyPressed(Key::Left)) caret = Utf8PreviousBoundary(text_, caret);
    if (input.KeyPressed(Key::Right)) caret = Utf8NextBoundary(text_, caret);
    if (input.KeyPressed(Key::Home)) caret = 0;
    if (input.KeyPressed(Key::End)) caret = text_.size();
    if (caret != caret_) {
        caret_ = caret;
        caretMoved_ = true;
    }
    // Comes last so that onEndEdit gets the text typed in the same frame. Escape keeps the edit
    // just as Enter does.
    if (input.KeyPressed(Key::Enter) || input.KeyPressed(Key::Escape)) EndEdit();
}

TextStyle UiInputField::StyleFor(bool showingPlaceholder) const {
    TextStyle s;
    s.fontSize = fontSize;
    s.bold = bold;
    s.color = showingPlaceholder ? placeholderColor : textColor;
    s.align = TextAlign::Left;
    s.valign = TextVAlign::Middle;
    return s;
}

void UiInputField::Paint(const UiLayout& layout, UiPaintContext& context) {
    if (!context.text || layout.alpha <= 0) return;
    Rect box = layout.local;
    // A box 20 wide with padding 12 is inset by 10, giving zero width rather than a negative one.
    float inset = std::min(padding, box.Width() * 0.5f);
    box.min.x += inset;
    box.max.x -= inset;
    const bool empty = text_.empty();
    const bool showPlaceholder = empty && !placeholder.empty();
    TextStyle style = StyleFor(showPlaceholder);
    PreparedText prepared;
    std::string_view shown =
        showPlaceholder ? std::string_view(placeholder) : std::string_view(text_);
    // An empty field without a placeholder prepares a space, because the caret still needs the
    // font metrics and pixel scale.
    if (!context.text->Prepare(empty && !showPlaceholder ? std::string_view(" ") : shown, style,
                               layout.toScreen, box, prepared))
        return;

    const float boxWidthPx = box.Width() / prepared.localPerPixel;
    float caretX = 0;
    if (!empty) {
        caretX = prepared.layout->CaretX(caret_);
        float endX = prepared.layout->CaretX(text_.size());
        // Scroll just enough to keep the caret inside, and never past the end of the text.
        if (caretX - scrollPx_ > boxWidthPx) scrollPx_ = caretX - boxWidthPx;
        if (caretX - scrollPx_ < 0) scrollPx_ = caretX;
        scrollPx_ = std::clamp(scrollPx_, 0.0f, std::max(0.0f, endX - boxWidthPx));
    } else {
        scrollPx_ = 0;
    }
    if (!empty || showPlaceholder)
        context.text->Emit(context.mesh, prepared, style, layout.alpha, {-scrollPx_, 0},
                           std::max(1.0f, boxWidthPx));

    if (!focused_) return;
    if (caretMoved_ || caretResetAt_ < 0) {
        caretResetAt_ = context.realTime;
        caretMoved_ = false;
    }
    constexpr double kBlinkPeriod = 1.06;
    // The caret shows for the first 0.53 seconds of each period: 1.4 seconds after a reset the
    // phase is 0.34, so it is drawn.
    if (std::fmod(context.realTime - caretResetAt_, kBlinkPeriod) >= kBlinkPeriod / 2) return;
    const FontMetrics& m = prepared.metrics;
    float boxHeightPx = box.Height() / prepared.localPerPixel;
    // Pixel y runs down and descent is negative below the baseline: a box 40 high with ascent 20
    // and descent -5 puts the baseline at 27.5 and the caret from 9.5 to 31.
    float baseline = (boxHeightPx - (m.ascent - m.descent)) * 0.5f + m.ascent;
    float x = std::clamp(caretX - scrollPx_, 0.0f, boxWidthPx);
    float width = std::max(1.0f, std::round(prepared.rasterPx / 14.0f));
    float y0 = baseline - m.ascent * 0.9f, y1 = baseline - m.descent * 0.7f;
    const Affine2& p = prepared.pixelToScreen;
    Vec2 a = p.Apply({x, y0}), b = p.Apply({x + width, y0}), c = p.Apply({x + width, y1}),
         d = p.Apply({x, y1});
    if (prepared.snap) {
        auto round = [](Vec2 v) { return Vec2{std::round(v.x), std::round(v.y)}; };
        a = round(a), b = round(b), c = round(c), d = round(d);
    }
    context.mesh.SetTexture(TextureRef());
    context.mesh.AddScreenQuad(a, b, c, d, {}, {},
                               caretColor.WithAlpha(caretColor.a * layout.alpha));
}

}  // namespace lr
