// The scripted player presses only what a person could: nothing while the curtain covers the
// screen, closed or moving, and the page's buttons again once it has opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/AutoPlayer.h"
#include "ui/GameUI.h"
#include "ui/MainMenu.h"
#include "ui/ShutterUI.h"
#include "ui/UiFixture.h"

namespace {

class AutoPlayerCurtainTest : public UiFixture {};

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& b : app::autoplay::AutoPlayer::FindPressables()) names.push_back(b.name);
    return names;
}

TEST_F(AutoPlayerCurtainTest, NothingIsPressedThroughAClosedOrMovingCurtain) {
    SetState(GameLogic::GameState::MainMenu);
    ui->mainMenu->Open(true, true);
    Tick(60);
    const std::vector<std::string> open = Names();
    ASSERT_FALSE(open.empty());

    ShutterUI& shutter = *ui->shutterUI;
    shutter.CloseHorizontal(true);
    Tick(1);
    EXPECT_TRUE(Names().empty()) << "moving: " << Names().front();
    Tick(90);
    EXPECT_TRUE(Names().empty()) << "closed: " << Names().front();

    shutter.OpenHorizontal();
    Tick(30);
    EXPECT_TRUE(Names().empty()) << "opening: " << Names().front();
    Tick(60);
    EXPECT_EQ(Names(), open);
}

}  // namespace
