/*
 * Runs the window against a real offscreen GL surface and feeds it hand-made SDL events. The
 * surface tests draw, swap and read pixels back. The event tests push onto SDL's queue, let the
 * window poll it into an Input, and then check the pointer, key and text state or the window's own
 * picture-lost flag. That queue belongs to the whole process, so the fixture empties it before
 * each test. The last test needs a process where SDL video has not been started.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/render/gl.h"
#include "support/offscreen_gl.h"

namespace lr {
namespace {

TEST(Window, OffscreenContextIsGlEs3) {
    LR_REQUIRE_GL();
    Window& w = *testing::OffscreenWindow();
    EXPECT_EQ(w.DrawableSize(), Vec2(640, 360));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::string(version).find("OpenGL ES 3"), std::string::npos) << version;
}

// The offscreen surface says it keeps its pixels, and it does: what was drawn before a swap is
// there after it, after two, and a new picture replaces it.
TEST(Window, OffscreenSurfaceKeepsItsPixelsAcrossSwaps) {
    LR_REQUIRE_GL();
    Window& w = *testing::OffscreenWindow();
    EXPECT_TRUE(w.KeepsPixels());
    // Reads the middle pixel, (320, 180) on a 640 by 360 surface, and drops alpha. The bytes are
    // widened to int so that they compare with plain numbers.
    auto centre = [&] {
        uint8_t pixel[4] = {};
        glReadPixels(static_cast<GLint>(w.DrawableSize().x / 2),
                     static_cast<GLint>(w.DrawableSize().y / 2), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixel);
        return std::vector<int>{pixel[0], pixel[1], pixel[2]};
    };
    // glClear obeys the scissor box, so one left switched on could keep the clear from reaching
    // the centre pixel.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    w.SwapBuffers();
    // After a swap glReadPixels reads the back buffer, so a surface that merely exchanged two
    // buffers would return the other one here, not the red just drawn.
    EXPECT_EQ(centre(), (std::vector<int>{255, 0, 0}));
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    w.SwapBuffers();
    w.SwapBuffers();
    EXPECT_EQ(centre(), (std::vector<int>{0, 255, 0}));
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

// SDL copies the event into its queue, so a by-value parameter is enough. It returns 1 only when
// the event was queued; 0 means a filter dropped it. A failed ASSERT leaves this function but not
// the test that called it.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives touch positions as fractions of the window from 0 to 1, unlike the mouse's whole
// coordinates, so the tests multiply by the drawable size.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the key code is filled in; the scancode stays zero, so these tests exercise translation by
// key code.
SDL_Event KeyEvent(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

// Gives each test a fresh Input and an emptied event queue. Where no offscreen window can be had,
// the tests are skipped with the reason.
class WindowEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        window = testing::OffscreenWindow(&why);
        if (!window) GTEST_SKIP() << why;
        window->PollEvents(input);  // drain what the window itself queued
        // Closes the drained frame, so that leftovers do not count as input of the test's first
        // frame.
        input.BeginFrame();
    }
    // Delivers the pushed events as the next frame's input.
    bool NextFrame() {
        // Polling fills the input before BeginFrame, and the tests query it after both. The result
        // is kept because it turns false once a quit event has been polled.
        bool running = window->PollEvents(input);
        input.BeginFrame();
        return running;
    }
    // Borrowed from the test support code and not freed here; null until SetUp has run.
    Window* window = nullptr;
    Input input;
};

TEST_F(WindowEvents, LeftMouseButtonDrivesThePointer) {
    Push(MouseButton(true, 100, 50));
    // Pushed after the left press, so if it were taken the position would read (5, 5) instead of
    // (100, 50).
    Push(MouseButton(true, 5, 5, SDL_BUTTON_RIGHT));  // ignored
    ASSERT_TRUE(NextFrame());
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), Vec2(100, 50));
    // No motion event comes before the release, so the release itself has to move the pointer to
    // (120, 60).
    Push(MouseButton(false, 120, 60));
    NextFrame();
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), Vec2(120, 60));
}

TEST_F(WindowEvents, FirstTouchFingerDrivesThePointerUntilItLifts) {
    Vec2 size = window->DrawableSize();
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is ignored
    NextFrame();
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), Vec2(size.x * 0.5f, size.y * 0.25f));

    Push(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    // Finger 8 lifts while finger 7 is still down. If its lift were heeded, the pointer would no
    // longer be held below.
    Push(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    Push(Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f));
    NextFrame();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), Vec2(size.x * 0.75f, size.y * 0.5f));

    Push(Finger(SDL_FINGERUP, 7, 0.75f, 0.5f));
    NextFrame();
    EXPECT_TRUE(input.PointerReleased());
    Push(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));  // now another finger may take over
    NextFrame();
    EXPECT_TRUE(input.PointerPressed());
}

// Whatever may have spoilt the shown picture asks for the next frame to be drawn, once; focus
// changes and pointer moves do not.
TEST_F(WindowEvents, ShownExposedRestoredAndForegroundLoseThePicture) {
    // Taking the flag also clears it, so the loop starts from a known state whatever happened to
    // the window before.
    window->TakePictureLost();
    auto windowEvent = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    };
    for (Uint8 event : {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_RESTORED,
                        SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        Push(windowEvent(event));
        NextFrame();
        EXPECT_TRUE(window->TakePictureLost()) << int(event);
        EXPECT_FALSE(window->TakePictureLost()) << int(event);
    }
    // Discards any resize left pending by the size-changed event in the loop.
    window->TakeResized();
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    Push(foreground);
    NextFrame();
    EXPECT_TRUE(window->TakePictureLost());
    // Both harmless events go through in one frame, so the single check below covers the two of
    // them.
    Push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    Push(MouseButton(true, 5, 5));
    NextFrame();
    EXPECT_FALSE(window->TakePictureLost());
    EXPECT_GT(window->RefreshRate(), 0);
}

TEST_F(WindowEvents, KeysTextAndQuit) {
    const std::pair<SDL_Keycode, Key> keys[] = {{SDLK_LEFT, Key::Left},
                                                {SDLK_RIGHT, Key::Right},
                                                {SDLK_UP, Key::Up},
                                                {SDLK_DOWN, Key::Down},
                                                {SDLK_RETURN, Key::Enter},
                                                {SDLK_ESCAPE, Key::Escape},
                                                {SDLK_BACKSPACE, Key::Backspace},
                                                {SDLK_DELETE, Key::Delete},
                                                {SDLK_HOME, Key::Home},
                                                {SDLK_END, Key::End},
                                                {SDLK_SPACE, Key::Space},
                                                {SDLK_KP_ENTER, Key::Enter}};
    // Press and release go in separate frames so that each is seen by itself. The release also
    // matters for Enter, which is listed twice: the keypad key must count as a new press, not as
    // Return still held.
    for (auto [code, key] : keys) {
        Push(KeyEvent(true, code));
        NextFrame();
        EXPECT_TRUE(input.KeyPressed(key)) << SDL_GetKeyName(code);
        Push(KeyEvent(false, code));
        NextFrame();
        EXPECT_FALSE(input.KeyHeld(key)) << SDL_GetKeyName(code);
    }

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text is UTF-8, where the accented letter takes two bytes, so it must come through byte
    // for byte and not as one char per letter.
    std::strcpy(text.text.text, "hé");
    Push(text);
    NextFrame();
    EXPECT_EQ(input.TextTyped(), "hé");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(NextFrame());
}

TEST(WindowCreate, WithoutGlItFailsWithAClearMessage) {
    // SDL picks its video driver when video starts, so the variable set below would have no effect
    // after that. The test therefore does its work only when nothing earlier in the process has
    // started video, for instance when run by itself.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video already started in this process";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Has to exist before Create is called, or the message would go by uncaptured.
    ScopedLogCapture log;
    std::unique_ptr<Window> w = Window::Create();
    // Removed before the checks, since a failing ASSERT returns at once and would leave the dummy
    // driver set for later tests.
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(w, nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("cannot"), std::string::npos) << log.Lines()[0];
    // A failed Create must also shut video down again, so that a later attempt can start it with
    // another driver.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
}

}  // namespace
}  // namespace lr
