// The share service: the crash screenshot file and the share links.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/image/png.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/overlay_drawer.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/scene_capture.h"
#include "platform/storage/file_io.h"
#include "platform/system/log.h"
#include "services_test_fixture.h"
#include "support/offscreen_gl.h"

namespace lr {
namespace {

using testing::BuildServiceHolder;
using testing::ServiceHolder;

class ShareService : public testing::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        holder = BuildServiceHolder(scene(), device);
        Step();
    }
    RecordingAudioDevice device;
    ServiceHolder holder;
};

TEST_F(ShareService, LinksCarryTheirTextsEscaped) {
    ShareManager& share = *holder.share;
    share.titterAddress = "https://twitter.example/intent/tweet";
    share.textToDisplay = "Hey Guys! Check out my score: ";
    EXPECT_EQ(
        share.TwitterShareUrl(),
        "https://twitter.example/intent/tweet?text=Hey+Guys%21+Check+out+my+score%3a+&lang=en");

    share.fbAppID = "12345";
    share.appUrl = "https://store.example/app?id=lanerush";
    share.caption = "My score";
    share.description = "Fun & free";
    share.pictureUrl.clear();
    const std::string noPicture = share.FacebookShareUrl();
    EXPECT_EQ(noPicture, std::string(ShareManager::kFeedDialogUrl) +
                             "?app_id=12345&link=https%3a%2f%2fstore.example%2fapp%3fid%3dlanerush"
                             "&caption=My+score&description=Fun+%26+free");
    EXPECT_EQ(noPicture.find("picture"), std::string::npos);
    share.pictureUrl = "https://img.example/p.png";
    EXPECT_NE(share.FacebookShareUrl().find("&picture=https%3a%2f%2fimg.example%2fp.png&caption="),
              std::string::npos);
}

TEST_F(ShareService, ScreenshotFileLivesInTheCacheDirectory) {
    EXPECT_EQ(holder.share->ScreenshotFilePath(), (dir() / "cache" / "Screenshot.png").string());
}

TEST_F(ShareService, ACaptureThatCannotBeMadeIsLoggedAndLeavesNoOlderPicture) {
    // Headless: no rendered frame to read. The earlier run's picture is gone at once.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (context) SDL_GL_MakeCurrent(window, nullptr);
    const std::string path = holder.share->ScreenshotFilePath();
    ASSERT_TRUE(WriteWholeFile(path, "earlier"));
    {
        ScopedLogCapture log;
        EXPECT_TRUE(holder.share->ScreenshotSettled());
        holder.share->CreateScreenshot();
        EXPECT_EQ(log.Count(), 0u);  // taken at the end of the frame
        EXPECT_FALSE(holder.share->ScreenshotSettled());
        EXPECT_FALSE(std::filesystem::exists(path));
        Step();
        EXPECT_EQ(log.Count(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    // Moved aside at once and deleted off the frame loop: nothing of it stays in the cache.
    holder.share->FinishScreenshot();
    EXPECT_TRUE(holder.share->ScreenshotSettled());
    EXPECT_TRUE(std::filesystem::is_empty(dir() / "cache"));
    Step();
    if (context) SDL_GL_MakeCurrent(window, context);
}

TEST_F(ShareService, TheLaterCaptureIsTheFileWhicheverPictureComesBackFirst) {
    // The render phase's part is played by hand: it marks the waiting request drawn, and the
    // pixels come back later, here the later capture's first.
    SceneCapture& capture = scene().Extension<SceneCapture>();
    holder.share->CreateScreenshot();
    std::vector<SceneCapture::Slot> earlier = capture.TakeDrawn();
    Step();
    holder.share->CreateScreenshot();
    std::vector<SceneCapture::Slot> later = capture.TakeDrawn();
    Step();
    ASSERT_EQ(earlier.size(), 1u);
    ASSERT_EQ(later.size(), 1u);
    SceneCapture::Fill(later, Image::Filled(16, 12, 255, 0, 0));
    Step();
    SceneCapture::Fill(earlier, Image::Filled(32, 24, 0, 0, 255));
    for (int i = 0; i < 5; ++i) Step();
    holder.share->FinishScreenshot();
    EXPECT_TRUE(holder.share->ScreenshotSettled());
    std::optional<std::string> bytes = ReadWholeFile(holder.share->ScreenshotFilePath());
    ASSERT_TRUE(bytes);
    PngDecodeResult png = DecodePng(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(png.Ok()) << png.error;
    EXPECT_EQ(png.image->width, 16);
    EXPECT_EQ(png.image->Pixel(8, 6)[0], 255);
}

TEST_F(ShareService, TwoCapturesLeaveTheNewerPictureOfTheWorldWithoutTheUi) {
#if defined(__SANITIZE_ADDRESS__)
    // The software GL driver leaks at exit from modules it has unloaded, which the leak
    // checker cannot attribute or suppress; the capture itself is checked in the plain build.
    GTEST_SKIP() << "GL contexts are not made under the sanitizers";
#endif
    LR_REQUIRE_GL();
    const std::string path = holder.share->ScreenshotFilePath();
    // The world is one colour (the sky's, seen by a camera); the UI over it is magenta and
    // must not be in the picture.
    struct MagentaUi final : OverlayDrawer {
        void DrawOverlay(Engine&, int, int) override {
            glClearColor(1, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    } ui;
    RenderSystem render;
    render.AddOverlay(ui);
    engine().AddSystem(render);
    struct Unhook {
        Engine& engine;
        RenderSystem& render;
        ~Unhook() { engine.RemoveSystem(render); }
    } unhook{engine(), render};
    SceneObject& eye = scene().CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    RenderSettings& world = scene().Extension<RenderSettings>();
    auto paintWorld = [&](Color c) { world.skyTopColor = world.skyHorizonColor = c; };
    // The pixels come back over the next frames, which never wait for them.
    auto settle = [&] {
        // The flip is the worker's: under load it can take longer than any count of frames.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!holder.share->ScreenshotSettled() && std::chrono::steady_clock::now() < giveUp) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        holder.share->FinishScreenshot();
    };

    engine().SetScreenSize({32, 24});
    paintWorld(Color::Hex(0x0000ff));
    holder.share->CreateScreenshot();
    Step();
    engine().SetScreenSize({16, 12});
    paintWorld(Color::Hex(0xff0000));
    holder.share->CreateScreenshot();
    Step();
    // The world changes in the frames that follow: the picture is still the frame asked for.
    paintWorld(Color::Hex(0x00ff00));
    settle();
    std::optional<std::string> bytes = ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    PngDecodeResult png = DecodePng(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(png.Ok()) << png.error;
    EXPECT_EQ(png.image->width, 16);
    EXPECT_EQ(png.image->height, 12);
    for (int y : {0, 6, 11}) {
        for (int x : {0, 8, 15}) {
            auto p = png.image->Pixel(x, y);
            EXPECT_GE(p[0], 250) << x << "," << y;
            EXPECT_LE(p[1], 5) << x << "," << y;
            EXPECT_LE(p[2], 5) << x << "," << y;
        }
    }
    // The reader of that file may take the captured picture instead of decoding it: the same
    // pixels, handed out once.
    std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    std::optional<Image> captured = holder.share->TakeScreenshotPicture(file);
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->rgba, png.image->rgba);
    EXPECT_FALSE(holder.share->TakeScreenshotPicture(file));

    // An unwritable cache directory (a file stands where it should be): logged, file untouched.
    {
        std::ofstream(dir() / "blocked") << "x";
        SetCacheDirectory(dir() / "blocked" / "cache");
        ScopedLogCapture log;
        holder.share->CreateScreenshot();
        Step();
        settle();
        EXPECT_GE(log.Count(), 1u);
    }
    Step();
    EXPECT_EQ(ReadWholeFile(path), bytes);
}

}  // namespace
}  // namespace lr
