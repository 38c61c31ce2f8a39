// The house network's cards: their pictures are painted when a card's turn comes, not before.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "ads/house/house_ad_network.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"

namespace lr {
namespace {

TEST(HouseAdCards, EachCardIsPaintedOnlyWhenItsTurnComesUp) {
    auto owner = std::make_unique<Engine>();
    Engine& engine = *owner;
    Scene& scene = engine.GetScene();
    SceneObject& object = scene.CreateObject("HouseAds");
    object.SetActive(false);
    HouseAdNetwork& network = object.AddComponent<HouseAdNetwork>();
    // Painting runs on a thread of its own: the counts are atomic.
    auto paints = std::make_shared<std::array<std::atomic<int>, 4>>();
    for (int i = 0; i < 4; ++i) {
        HouseAdCard card;
        card.title = "CARD " + std::to_string(i);
        // Each card's pictures are as wide as its number, so the test can tell them apart.
        card.paint = [i, paints] {
            ++(*paints)[static_cast<size_t>(i)];
            return HouseAdPictures{Image::Filled(i + 1, 2), Image::Filled(i + 1, 3)};
        };
        network.cards.push_back(std::move(card));
    }
    network.bannerPicture = &scene.CreateObject("Banner", &object).AddComponent<UiImage>();
    network.cardPicture = &scene.CreateObject("Card", &object).AddComponent<UiImage>();
    network.clipPicture = &scene.CreateObject("Clip", &object).AddComponent<UiImage>();
    object.SetActive(true);
    engine.Frame(1.0f / 60.0f);

    network.ShowBanner();
    ASSERT_TRUE(network.bannerPicture->sprite);
    EXPECT_EQ(network.bannerPicture->sprite->Width(), 1);
    EXPECT_EQ(network.bannerPicture->sprite->Height(), 2);

    network.ShowInterstitial([] {});
    ASSERT_TRUE(network.cardPicture->sprite);
    EXPECT_EQ(network.cardPicture->sprite->Width(), 2);
    network.AdCloseBtn();  // too early to close: the interstitial stays up
    for (int i = 0; i < 180; ++i) engine.Frame(1.0f / 60.0f);
    network.AdCloseBtn();
    ASSERT_FALSE(network.IsShowingFullScreen());

    ASSERT_TRUE(network.ShowRewardedVideo({}));
    ASSERT_TRUE(network.clipPicture->sprite);
    EXPECT_EQ(network.clipPicture->sprite->Width(), 3);
    EXPECT_EQ(network.clipPicture->sprite->Height(), 3);  // the top view

    // Three cards shown, each painted once; the fourth is being painted ahead (or was dropped,
    // unstarted, with the network).
    TextureRef clip = network.clipPicture->sprite;
    owner.reset();
    for (int i = 0; i < 3; ++i) EXPECT_EQ((*paints)[static_cast<size_t>(i)], 1) << "card " << i;
    EXPECT_LE((*paints)[3], 1);

    // A shown picture may let its pixels go once uploaded; its card paints the same one again.
    clip->ReleasePixels();
    EXPECT_TRUE(clip->PixelsReleased());
    EXPECT_EQ(clip->Height(), 3);
    EXPECT_EQ(clip->Pixels().height, 3) << "the top view, not the card's picture";
    EXPECT_EQ((*paints)[2], 2);
}

}  // namespace
}  // namespace lr
