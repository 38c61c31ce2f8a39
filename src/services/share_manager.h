#pragma once
// The share service: the crash screenshot and the share links.

#include <optional>
#include <span>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/image/png_file_writer.h"

namespace lr {

/// Share service on the service holder. It writes screen captures to one file in the cache
/// directory (the game-over screen reads it back) and opens share links with the desktop's URL
/// opener. All fields are settings (scene data may override them).
class ShareManager final : public BehaviourOf<ShareManager> {
  public:
    /// File name of the screenshot inside the cache directory.
    static constexpr const char* kScreenshotFileName = "Screenshot.png";
    /// The feed network's share dialog.
    static constexpr const char* kFeedDialogUrl = "https://www.facebook.com/dialog/feed";

    // Native sharing.
    std::string shareText = "Can you beat my score!!!";
    std::string shareSubject = "Share With";
    std::string appUrl = "https://play.google.com/store/apps/details?id=games.lanerush";
    // Tweet sharing.
    std::string titterAddress = "https://twitter.com/intent/tweet";
    std::string textToDisplay = "Hey Guys! Check out my score: ";
    std::string tweetLanguage = "en";
    // Feed sharing.
    std::string fbAppID;
    std::string caption = "Check out My New Score: ";
    /// Picture of the feed post (at least 200 x 200 pixels); empty = no picture.
    std::string pictureUrl;
    std::string description =
        "Enjoy Fun, free games! Challenge yourself or share with friends. Fun and easy to use "
        "games.";

    /// The store page link (the rate button opens it).
    const std::string& AppUrl() const { return appUrl; }
    /// Full path of the screenshot file: the cache directory joined with kScreenshotFileName.
    std::string ScreenshotFilePath() const;

    /// Removes the earlier screenshot file at once, then captures the screen at the end of
    /// this frame into it. A capture that cannot be made (no GL) or written (full disk) logs one
    /// line and leaves no file, so no older picture is taken for this one. The file is encoded
    /// and written off the frame loop; FinishScreenshot waits for it.
    void CreateScreenshot();
    /// Blocks until the screenshot being written (if any) is in its file.
    void FinishScreenshot() { screenshotWriter_.Finish(); }
    /// True while no capture is on its way: none is waiting for its frame or being written.
    bool ScreenshotSettled() { return capturesTaking_ == 0 && !screenshotWriter_.Busy(); }
    /// The captured picture, once, when `fileBytes` (read from ScreenshotFilePath after
    /// FinishScreenshot) are the file this service wrote: the reader need not decode them.
    std::optional<Image> TakeScreenshotPicture(std::span<const uint8_t> fileBytes) {
        return screenshotWriter_.TakeWritten(ScreenshotFilePath(), fileBytes);
    }
    /// Opens the share link for the share button: the tweet link with `shareText` and `appUrl`.
    void NativeShare();
    /// Opens the tweet link: titterAddress?text=<textToDisplay>&lang=<tweetLanguage>, escaped.
    void TwitterShare();
    /// Opens the feed dialog link with app_id, link, picture (left out when `pictureUrl` is
    /// empty), caption and description, escaped.
    void FacebookShare();

    /// The links the share operations open (for buttons and tests).
    std::string TwitterShareUrl() const;
    std::string FacebookShareUrl() const;
    std::string NativeShareUrl() const;

  private:
    Routine CRTakeScreenshot();

    PngFileWriter screenshotWriter_;
    int capturesTaking_ = 0;
    int capturesRequested_ = 0;
};

}  // namespace lr
