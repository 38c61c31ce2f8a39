#include "services/share_manager.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/engine.h"
#include "platform/image/png.h"
#include "platform/net/url_escape.h"
#include "platform/render/scene_capture.h"
#include "platform/system/log.h"
#include "platform/system/paths.h"
#include "platform/system/url_opener.h"

namespace lr {
namespace {

std::string Escaped(std::string_view text) {
    return UrlEscape(text, UrlEscapeStyle::Form);
}

}  // namespace

std::string ShareManager::ScreenshotFilePath() const {
    return (CacheDirectory() / kScreenshotFileName).string();
}

void ShareManager::CreateScreenshot() {
    StartRoutine(CRTakeScreenshot());
}

Routine ShareManager::CRTakeScreenshot() {
    // Counted while the frame is not yet read, however the routine ends.
    struct Taking {
        int& count;
        explicit Taking(int& c) : count(++c) {}
        ~Taking() { --count; }
    } taking(capturesTaking_);
    // The pixels of two captures can come back in either order: only the newest is written.
    const int serial = ++capturesRequested_;
    // A capture still being written would land after the removal below.
    screenshotWriter_.Finish();
    // An earlier run's picture must not stand in for this crash if this capture fails: the
    // game-over screen would show it as this run's.
    // It is moved aside at once, so no reader finds it, and deleted off the frame loop: freeing
    // a file's blocks can wait for the disk.
    const std::string path = ScreenshotFilePath(), aside = path + ".old";
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (!error) {
        screenshotWriter_.Remove(aside);
    } else if (error != std::errc::no_such_file_or_directory) {
        error.clear();
        std::filesystem::remove(path, error);
        if (error) Logf("old screenshot not removed: %s", error.message().c_str());
    }
    // The world as the camera saw it, read before the HUD, the menus and the ad banner are
    // drawn over it: the picture is shown inside a screen of its own.
    SceneCapture::Slot shot = GetScene().Extension<SceneCapture>().Request();
    co_await EndOfFrame{};
    if (!shot->drawn) {
        Log("screenshot not taken: no rendered frame to read (headless or no GL context)");
        co_return;
    }
    // The pixels of this frame come back over the next frames, which do not wait for them.
    while (!shot->image) co_await NextFrame{};
    if (serial != capturesRequested_) co_return;  // a later crash's capture stands for it
    if (!shot->image->IsValid()) {
        Log("screenshot not taken: the rendered frame could not be read");
        co_return;
    }
    Image frame = std::move(*shot->image);
    // Encoding a full screen takes longer than a frame: the writer does it on its own thread,
    // writes the file atomically and logs a failure (full disk, no directory); the run goes on
    // without a picture.
    screenshotWriter_.Write(std::move(frame), ScreenshotFilePath(), PngChannels::Rgb);
}

std::string ShareManager::TwitterShareUrl() const {
    return titterAddress + "?text=" + Escaped(textToDisplay) + "&lang=" + Escaped(tweetLanguage);
}

std::string ShareManager::FacebookShareUrl() const {
    // Every value is escaped: captions and descriptions hold spaces and punctuation that would
    // otherwise break the link.
    std::string url =
        std::string(kFeedDialogUrl) + "?app_id=" + Escaped(fbAppID) + "&link=" + Escaped(appUrl);
    if (!pictureUrl.empty()) url += "&picture=" + Escaped(pictureUrl);
    url += "&caption=" + Escaped(caption) + "&description=" + Escaped(description);
    return url;
}

std::string ShareManager::NativeShareUrl() const {
    return titterAddress + "?text=" + Escaped(shareText) + "&url=" + Escaped(appUrl);
}

void ShareManager::TwitterShare() {
    OpenUrl(TwitterShareUrl());
}

void ShareManager::FacebookShare() {
    OpenUrl(FacebookShareUrl());
}

void ShareManager::NativeShare() {
    OpenUrl(NativeShareUrl());
}

}  // namespace lr
