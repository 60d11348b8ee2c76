// The customer lucky box on the real level-complete page: free and advert chests, taps that are
// ignored, the phrases and buttons after each opening, and what is paid and saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "content/layout/LuckyBoxLayout.h"
#include "data/ZarnokInitializer.h"
#include "platform/PelmoraSdk.h"
#include "platform/Scene.h"
#include "ui/CustomerLuckyBox.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/UIChestBox.h"

namespace {
using Type = UnlockableType;
using OpenType = UIChestBox::UIChestOpenType;

bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

class LuckyBoxTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        content::RegisterLuckyBoxTemplates();
        engine::SceneObject* holder = Make("Templates");
        holder->SetActive(false);
        engine::SceneObject* prototype = engine::Templates::Instantiate(content::LUCKY_CHEST_TEMPLATE, &holder->transform());
        prototype->name = content::LUCKY_CHEST_TEMPLATE;
        chestTemplate = prototype->GetComponent<UIChestBox>();
        auto* page = MenuScreen::GetMenuScreen<LevelCompleteScreen>();
        page->Open(false, false);  // the stage shows on the open level-complete page
        box = page->gameObject().GetComponentInChildren<CustomerLuckyBox>(true);
        box->displayPhrase = [this](const std::string& text) { phrases.push_back(text); };
        box->continueOn = [this] { ++continues; };
        Var::gameSaveData.levelPack.overallLevel = 5;
        // Fixed contents for level 5, so the money paid is known.
        ZarnokInitializer::luckyBoxChestPrizeOverrides = ChestPrizeOverrides{
            {{5, {{Type::Money, "", 300, false}, {Type::Money, "", 50, true}, {Type::Money, "", 20, false}}}}};
    }
    UIChestBox& Chest(int i) { return *box->generatedLuckyBoxes.at(static_cast<std::size_t>(i)); }
    void ShowBox(int stars) {
        box->Show(chestTemplate.Get(), stars);
        Tick(120);  // the chests appear
    }
    void Adverts(bool earned) {
        ASSERT_TRUE(engine::Pelmora::SetAdSettings(
            engine::JsonTree{{"places", {{UIChestBoxContent::AD_PLACE, {{"earned", earned}, {"closeAfter", 0.1}}}}}}));
    }
    double Money() { return Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars); }

    engine::Ref<UIChestBox> chestTemplate;
    engine::Ref<CustomerLuckyBox> box;
    std::vector<std::string> phrases;
    int continues = 0;
};

TEST_F(LuckyBoxTest, FreeChestThenAdvertChestsPayAndSaveUntilWellDone) {
    const double before = Money();
    ShowBox(1);
    ASSERT_EQ(box->generatedLuckyBoxes.size(), 3u);
    EXPECT_EQ(box->chestBestPrize->GetUnlockablePrice(), 50);  // the best content is previewed
    EXPECT_TRUE(Shown(box->luckyBoxBestMoneyText.Get()));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Chest(i).openType, OpenType::Free);
    // No chest shows a prize image without a picture, which would be a white block.
    auto noBlankPrize = [&] {
        for (int i = 0; i < 3; ++i) {
            const engine::Image& image = *Chest(i).uiContent->prizeImage;
            EXPECT_TRUE(image.color.a == 0 || !image.sprite.empty()) << "chest " << i;
        }
    };
    noBlankPrize();

    Chest(1).Click();  // any chest opens first, and free
    EXPECT_TRUE(Chest(1).open);
    noBlankPrize();
    EXPECT_EQ(Chest(0).openType, OpenType::Ad);
    EXPECT_EQ(Chest(2).openType, OpenType::Ad);
    EXPECT_EQ(phrases.back(), "Another one?");
    Chest(0).Click();  // within 0.2 s of a draw: ignored
    EXPECT_FALSE(Chest(0).AdPending());
    Tick(60);
    EXPECT_EQ(Money(), before + 300);
    EXPECT_EQ(engine::JsonTree::parse(engine::File::ReadAllText(folder / "SaveData.json").value_or("{}"))
                  ["currency"][0]["amount"], before + 300);

    Adverts(false);
    Chest(0).Click();
    EXPECT_TRUE(Chest(0).AdPending());
    Chest(0).Click();  // a pending advert ignores further taps
    Tick(30);
    EXPECT_FALSE(Chest(0).open);  // not earned: stays closed

    Adverts(true);
    Chest(1).Click();  // an open chest ignores taps
    EXPECT_EQ(box->chestPrizesPicked, 1);
    Chest(0).Click();
    Tick(30);
    EXPECT_TRUE(Chest(0).open);
    Tick(30);
    Chest(2).Click();
    Tick(60);
    EXPECT_TRUE(Chest(2).open);
    EXPECT_EQ(phrases.back(), "Well done!");
    EXPECT_TRUE(Shown(box->continueChestButton.Get()));
    EXPECT_FALSE(Shown(box->noThanksChestButton.Get()));
    EXPECT_EQ(Money(), before + 370);
}

TEST_F(LuckyBoxTest, AZeroStarLevelNeedsAnAdvertForEveryChestAndOffersNoThanksAfterTheDelay) {
    ShowBox(0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Chest(i).openType, OpenType::Ad);
    EXPECT_FALSE(Shown(box->noThanksChestButton.Get()));
    Tick(static_cast<int>(2.6f * 120));  // 3.5 s from the start, 1 s of it ticked already
    EXPECT_TRUE(Shown(box->noThanksChestButton.Get()));
}

TEST_F(LuckyBoxTest, AnOpenAmountOfZeroStillLetsOneChestOpenAndLeave) {
    engine::Pelmora::SetRemoteGameSettings(engine::JsonTree{{"luckyBoxChestOpenAmount", 0}});
    ShowBox(1);
    Chest(0).Click();
    EXPECT_TRUE(Chest(0).open);
    EXPECT_TRUE(Shown(box->continueChestButton.Get()));
    Tick(60);
    Chest(1).Click();
    EXPECT_FALSE(Chest(1).open);
    engine::Pelmora::SetRemoteGameSettings(engine::JsonTree::object());
}
}  // namespace

namespace {
TEST_F(LuckyBoxTest, AnAdvertThatReportsAfterItsChestIsGoneDoesNothing) {
    ShowBox(0);
    Adverts(true);
    Chest(0).Click();
    ASSERT_TRUE(Chest(0).AdPending());
    engine::Destroy(&Chest(0).gameObject());
    Tick(60);  // the earned advert reports to a chest that no longer exists
    EXPECT_EQ(box->chestPrizesPicked, 0);
}
}  // namespace

namespace {
// The page closing while a chest's advert is out must not cost the prize: the leaving buttons wait
// for the advert, and a reward that comes after the stage is gone is still paid and saved.
TEST_F(LuckyBoxTest, AChestOpenedByALateAdvertIsPaidAndSavedAndTheWayOutWaitsForIt) {
    int noThanks = 0;
    box->noThanks = [&] { ++noThanks; };
    const double before = Money();
    ShowBox(0);
    ASSERT_TRUE(engine::Pelmora::SetAdSettings(
        engine::JsonTree{{"places", {{UIChestBoxContent::AD_PLACE, {{"earned", true}, {"closeAfter", 5.0}}}}}}));
    Tick(static_cast<int>(3 * 120));  // the no-thanks button has appeared
    ASSERT_TRUE(Shown(box->noThanksChestButton.Get()));
    Chest(0).Click();
    ASSERT_TRUE(Chest(0).AdPending());
    box->noThanksChestButton->OnPointerClick();
    EXPECT_EQ(noThanks, 0) << "the page is not left while the advert is out";

    box->gameObject().SetActive(false);  // the page closes the box anyway
    Tick(6 * 120);
    EXPECT_TRUE(Chest(0).open);
    EXPECT_EQ(Money(), before + 300);
    EXPECT_EQ(engine::JsonTree::parse(engine::File::ReadAllText(folder / "SaveData.json").value_or("{}"))
                  ["currency"][0]["amount"], before + 300);
}
}  // namespace
