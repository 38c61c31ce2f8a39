// The game's pictures shrunk on screen are drawn from copies at their drawn size: the crash
// photo on the game-over card still shows the crash, and the icons, buttons and photo of a
// prepared panel are copied before it shows.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/png.h"
#include "platform/storage/file_io.h"
#include "screens_scene.h"
#include "services/share_manager.h"

namespace lr::screens_test {
namespace {

class ScreensPictures : public ScreensScene {
  protected:
    void DrawnFrame() {
        Frames(1);
        Ui().BuildMesh(engine(), engine().ScreenSize());
    }
    /// Writes a crash screenshot of `size`: red above its middle, blue below.
    void WriteCrash(Vec2 size) {
        const std::string path = Services().share->ScreenshotFilePath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Image shot = Image::Filled(int(size.x), int(size.y), 220, 20, 20, 255);
        for (int y = shot.height / 2; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                auto p = shot.Pixel(x, y);
                p[0] = 20;
                p[2] = 220;
            }
        std::vector<uint8_t> png = EncodePng(shot);
        ASSERT_TRUE(WriteWholeFile(path, std::string(png.begin(), png.end())));
    }
};

TEST_F(ScreensPictures, TheGameOverCardShowsTheCrashFromACopyOfItsOwnSize) {
    for (Vec2 screen : {Vec2{720, 1280}, Vec2{1280, 720}, Vec2{1080, 2400}}) {
        SCOPED_TRACE(screen.x);
        GameManager::isRestart = false;
        engine().SetScreenSize(screen);
        Start();
        WriteCrash(screen);
        DrawnFrame();
        Game()->PlayingGame();
        DrawnFrame();
        Game()->GameOver();
        // The panel is prepared while it waits, and the photo goes in once the worker has
        // decoded it (frames come at the game's pace, so the worker has the wait's half
        // second): the frame the panel shows in copies the photo at most, when the worker
        // (shared with other pictures, slow under the sanitizers) had not decoded it in time.
        uint64_t madeThen = 0;
        for (int f = 0; f < 60 && !Shown(UI()->menu->shareImage); ++f) {
            const uint64_t before = Ui().Copies().Made();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            DrawnFrame();
            madeThen = Ui().Copies().Made() - before;
        }
        EXPECT_LE(madeThen, 1u);
        UiPicture* photo = UI()->menu->shareImage.Get();
        ASSERT_TRUE(photo && photo->texture);
        std::optional<UiLayout> layout = ComputeUiLayout(photo->Object(), screen);
        ASSERT_TRUE(layout);
        const Vec2 pixels = DrawnPixels(layout->toScreen, layout->local);
        ASSERT_LT(pixels.x, photo->texture->Width()) << "the card is smaller than the picture";

        TextureRef drawn;
        for (const UiBatch& b : Ui().Mesh().Batches())
            if (DrawsTexture(b.fill) && b.texture &&
                std::abs(b.texture->Width() - pixels.x) < 1.5f &&
                std::abs(b.texture->Height() - pixels.y) < 1.5f)
                drawn = b.texture;
        ASSERT_NE(drawn, nullptr) << "no picture drawn at the card's " << pixels.x << "x"
                                  << pixels.y << " pixels";
        EXPECT_FALSE(drawn->mipmaps);
        const Image& copy = drawn->Pixels();
        for (int x : {2, copy.width / 2, copy.width - 3}) {
            auto top = copy.Pixel(x, copy.height / 4), bottom = copy.Pixel(x, copy.height * 3 / 4);
            EXPECT_GT(top[0], 200) << "the crash's upper half is red at " << x;
            EXPECT_LT(top[2], 40);
            EXPECT_GT(bottom[2], 200) << "its lower half blue at " << x;
            EXPECT_LT(bottom[0], 40);
        }
    }
}

}  // namespace
}  // namespace lr::screens_test
