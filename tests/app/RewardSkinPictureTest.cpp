// The reward screen of a random offer, as drawn: the offered skin's 3D copy is seen in the middle of
// the page, with the camera in the offer's pose.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "app/ProgramOptions.h"
#include "app/Runner.h"
#include "data/ResourceManager.h"
#include "data/Skin.h"
#include "data/The.h"
#include "gameplay/GameCamera.h"
#include "gameplay/GameLogic.h"
#include "gameplay/World.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/ProcessState.h"
#include "platform/Rendering.h"
#include "platform/ScreenCapture.h"
#include "platform/TempFolder.h"
#include "ui/MenuScreen.h"
#include "ui/RewardScreen.h"

namespace {

constexpr int W = 540, H = 960;
// The offer's reward page opens over the main menu on the frame after the menu opens (before the
// scripted player leaves it); it is read once the copy is revealed (0.65 s), before the claim
// button shows (2.3 s).
constexpr long long MENU_SETTLE_FRAMES = 1, REVEAL_FRAMES = 200;

bool MainMenuOpen() {
    for (const auto& page : MenuScreen::screens)
        if (page && page->open && page->gameObject().name == "MainMenu") return true;
    return false;
}

TEST(RewardSkinPicture, TheOfferedSkinsCopyChangesTheMiddleOfTheRewardPage) {
    TempFolder data;
    auto parsed = app::ParseOptions({"--data-dir", data.path(), "--headless", "--log-level", "none", "--autoplay", "1", "--seed", "3"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    engine::ScreenCapture capture;
    long long menuSince = -1, openedAt = -1;
    int changed = 0, region = 0;
    bool read = false;
    std::ostringstream out, err;
    const int status = app::RunGame(*parsed.options, out, err, [&](long long frame) {
        if (read) return;
        if (openedAt < 0) {
            if (!MainMenuOpen()) {
                menuSince = -1;
                return;
            }
            if (menuSince < 0) menuSince = frame;
            if (frame - menuSince < MENU_SETTLE_FRAMES) return;
            // The offer's claim, as its sequence leaves it: the scene covered, the camera in the
            // offer's pose and the page told that its item is the offered skin.
            ResourceManager* resources = The::resources.Get();
            RewardScreen* reward = MenuScreen::FindMenuScreen<RewardScreen>();
            ASSERT_TRUE(resources && reward && !resources->randomOfferRewards.empty());
            Skin* skin = resources->randomOfferRewards.front().Get();
            ASSERT_TRUE(skin);
            if (World* world = The::world.Get()) world->FadeIntoBackgroundColor(true);
            if (GameCamera* camera = The::camera.Get()) camera->GameStateChanged(GameLogic::GameState::RandomOffer);
            reward->randomOfferReward = true;
            reward->unlockedItem = std::shared_ptr<IUnlockable>(std::shared_ptr<void>(), skin);
            reward->Open(true, true);
            openedAt = frame;
            return;
        }
        if (frame - openedAt < REVEAL_FRAMES) return;
        read = true;
        RewardScreen* reward = MenuScreen::FindMenuScreen<RewardScreen>();
        ASSERT_TRUE(reward && reward->open && reward->rewardSkin);
        engine::Canvas::ForceUpdateCanvases();
        const auto with = capture.Render(W, H, engine::Camera::main(), nullptr);
        reward->rewardSkin->gameObject().SetActive(false);
        const auto without = capture.Render(W, H, engine::Camera::main(), nullptr);
        reward->rewardSkin->gameObject().SetActive(true);
        ASSERT_TRUE(with && without);
        // The glow's middle, where the page shows the skin: a third of the width, a quarter of the
        // height, centred a little above the middle of the screen.
        for (int y = H * 5 / 16; y < H * 9 / 16; ++y)
            for (int x = W / 3; x < W * 2 / 3; ++x) {
                const auto a = with->At(x, y), b = without->At(x, y);
                ++region;
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) ++changed;
            }
    });
    engine::Input::SetDriver(nullptr);
    engine::Application::SetPersistentDataPath("");
    engine::ProcessState::ResetAll();
    ASSERT_EQ(status, 0) << err.str();
    ASSERT_TRUE(read) << "the main menu was never reached, or the reward page never revealed its skin";
    // The copy is a whole object, not a speck at the edge of the region.
    EXPECT_GT(changed, region / 20) << changed << " of " << region << " pixels changed";
}

}  // namespace

