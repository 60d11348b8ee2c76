// The customize screen in the real game scene: its blocks and cells, the chosen cells, and a
// choice that saves the skin name and re-skins the scene's hand at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameUiLayout.h"
#include "gameplay/GameSceneFixture.h"
#include "ui/CustomizeScreen.h"

namespace {

// Checks the customize screen from its layout arithmetic up to a saved choice. The grid is tested
// alone with plain numbers; the screen tests then load the game scene with five unlocked hands,
// open the screen and look at the blocks built from that grid. Choosing a cell is followed through
// the save data, the file on disk, the hand in the scene and the selection marks. The hands must
// be registered and claimed before the scene loads.
TEST(ItemGridTest, CellCountsRowsAndHeights) {
    struct Case {
        int items, empty, perRow;
        std::size_t cells;
        int rows, filled;
        float height;  // label 80, cells 200, gaps 20
    };
    // Items fill from the front and the last row is padded: 5 items at 4 per row give 2 rows and 8
    // cells. With no items the block holds exactly the empty count, so 3 cells stay 3 and are not
    // padded to 4. Height is the label plus the rows and the gaps between them: 80 + 2 * 200 + 20
    // = 500.
    const std::vector<Case> cases = {
        {5, 3, 4, 8, 2, 5, 80 + 200 + 220},
        {4, 3, 4, 4, 1, 4, 80 + 200},
        {0, 3, 4, 3, 1, 0, 80 + 200},   // an empty customize block
        {0, 4, 4, 4, 1, 0, 80 + 200},   // an empty inventory block
        {3, 3, 0, 3, 3, 3, 80 + 200 + 440},  // a row width below 1 counts as 1
        {9, 3, 4, 12, 3, 9, 80 + 200 + 440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items, " + std::to_string(c.perRow) + " per row");
        const ItemGrid grid = ItemGrid::Lay(c.items, c.empty, c.perRow, {200, 200}, 20, 20, 80);
        EXPECT_EQ(grid.cells.size(), c.cells);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_FLOAT_EQ(grid.height, c.height);
        int filled = 0;
        for (const auto& cell : grid.cells) filled += cell.filled ? 1 : 0;
        EXPECT_EQ(filled, c.filled);
    }
    const ItemGrid five = ItemGrid::Lay(5, 3, 4, {200, 200}, 20, 20, 80);
    // Column 3 starts at 3 * (200 + 20) = 660. The fifth cell wraps to x = 0 one row down, and y
    // falls going down. The label height of 80 is not part of a cell's position.
    EXPECT_FLOAT_EQ(five.cells[3].position.x, 660);
    EXPECT_FLOAT_EQ(five.cells[4].position.x, 0);
    EXPECT_FLOAT_EQ(five.cells[4].position.y, -220);
}

class CustomizeScreenTest : public gameplaytest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // Four more hands of the same build as the test hand, won rather than owned from the start.
        for (const char* name : {"HandB", "HandC", "HandD", "HandE"}) {
            engine::Templates::Register(name, [](engine::SceneObject& root) {
                auto* skin = root.AddComponent<HandSkin>();
                skin->bottomPoint = gameplaytest::Point(root, "Bottom", {0, 0, 0});
                skin->topPoint = gameplaytest::Point(root, "Top", {0, gameplaytest::MeasuredCatalogue::HAND_TOP, 0});
            });
            resources->handSkins.push_back(Prototype<HandSkin>(name));
        }
        content::RegisterGameUiTemplates();
        StartUp(3);
        // Starts at 1 because the fixture's own test hand is at index 0 and is owned without a
        // claim.
        for (std::size_t i = 1; i < resources->handSkins.size(); ++i)
            Var::gameSaveData.ClaimUnlockable(*resources->handSkins[i]);
        // Set before the scene loads, so that the screen has a current hand to mark.
        Var::gameSaveData.handSkinName = "TestHand";
        LoadGame();
        screen = MenuScreen::GetMenuScreen<CustomizeScreen>();
        screen->Open(true, true);
        Tick(2);
    }
    // Returns the first cell with this skin name across all hand blocks, or null if there is none.
    // Empty cells carry an empty name, so an empty argument would match one of those.
    CustomizeItem* HandCell(const std::string& name) {
        for (const auto& block : screen->handCategories)
            for (const auto& cell : block->customizeItems)
                if (cell->skinName == name) return cell.Get();
        return nullptr;
    }
    engine::Ref<CustomizeScreen> screen;
};

TEST_F(CustomizeScreenTest, BlocksHoldTheUnlockedSkinsAndMarkTheCurrentOnes) {
    ASSERT_EQ(screen->handCategories.size(), 4u);  // Normies, Hipsters, Jacks, Aces
    const CustomizeCategory& normies = *screen->handCategories[0];
    EXPECT_EQ(normies.categoryName->text, "NORMIES");
    EXPECT_EQ(normies.customizeItems.size(), 8u);  // 5 hands at 4 per row
    // Cells 5 to 7 are the padding after the five hands; the last one stands for them.
    EXPECT_EQ(normies.customizeItems[7]->skinName, "");
    EXPECT_FALSE(normies.customizeItems[7]->clickable);
    EXPECT_FLOAT_EQ(normies.rectTransform->sizeDelta.y, 80 + 200 + 220);
    EXPECT_EQ(screen->handCategories[1]->customizeItems.size(), 3u);  // no Hipsters: 3 empty cells
    ASSERT_TRUE(screen->selectedHand);
    EXPECT_EQ(screen->selectedHand->skinName, "TestHand");
    EXPECT_TRUE(screen->selectedHand->selected);
    ASSERT_TRUE(screen->selectedBlender);
    EXPECT_EQ(screen->selectedBlender->skinName, "TestBlender");
}

TEST_F(CustomizeScreenTest, ChoosingAHandSavesItAndReskinsTheSceneAtOnce) {
    screen->ChangeCustomizeType(1);
    CustomizeItem* old = HandCell("TestHand");
    CustomizeItem* chosen = HandCell("HandC");
    ASSERT_TRUE(old && chosen);
    chosen->Select();
    EXPECT_EQ(Var::gameSaveData.handSkinName, "HandC");
    // Reads the raw file rather than the save object, so the match depends on the writer putting
    // one space after the colon.
    const auto saved = engine::File::ReadAllText((dataDir / "SaveData.json").string());
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("\"handSkinName\": \"HandC\""), std::string::npos);
    ASSERT_TRUE(Hand().skin);
    // Only the start of the name is compared, as the skin in the scene may carry a suffix after
    // the registered name.
    EXPECT_EQ(Hand().skin->GetNameOfUnlockable().rfind("HandC", 0), 0u);
    EXPECT_TRUE(chosen->selected);
    EXPECT_FALSE(old->selected);
    EXPECT_EQ(screen->selectedHand.Get(), chosen);

    // A marker value: had the second Select stored the name again, it would be back to HandC.
    Var::gameSaveData.handSkinName = "changed elsewhere";
    chosen->Select();  // the chosen cell again does nothing
    EXPECT_EQ(Var::gameSaveData.handSkinName, "changed elsewhere");
}

TEST_F(CustomizeScreenTest, TappingTheCurrentTabDoesNothing) {
    screen->ChangeCustomizeType(1);
    // The device call log serves as a probe: an equal count afterwards means that the second tap
    // reached the device with nothing new.
    const auto before = engine::AndroidDevice::calls().size();
    screen->ChangeCustomizeType(1);
    EXPECT_EQ(engine::AndroidDevice::calls().size(), before);
    EXPECT_TRUE(screen->customizeTypeData[CustomizeScreen::CustomizeTabType::Hands]->gameObject().activeSelf());
    EXPECT_FALSE(screen->customizeTypeData[CustomizeScreen::CustomizeTabType::Blenders]->gameObject().activeSelf());
}
}  // namespace
