// The reward screen and the random offer on the real UI root: what is granted when, what a
// decline saves, advert outcomes and the offer plate's render queues.
#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "content/GameUiLayout.h"
#include "gameplay/GameSceneFixture.h"
#include "data/Skin.h"
#include "gameplay/Customer.h"
#include "gameplay/HandSkin.h"
#include "gameplay/World.h"
#include "platform/PelmoraSdk.h"
#include "platform/Rendering.h"
#include "ui/RandomOfferScreen.h"
#include "ui/RewardScreen.h"

namespace {

bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

class RewardScreensTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::SceneObject* holder = Make("Templates");
        holder->SetActive(false);
        hand = Make("HandGold", &holder->transform())->AddComponent<HandSkin>();
        hand->rewardDisplayName = "GOLD HAND";
        reward = MenuScreen::GetMenuScreen<RewardScreen>();
        offer = MenuScreen::GetMenuScreen<RandomOfferScreen>();
        Var::gameSaveData.levelPack.overallLevel = 12;
    }
    void Tuning(const engine::JsonTree& settings) { engine::Pelmora::SetRemoteGameSettings(settings); }
    void Adverts(const char* place, bool earned) {
        ASSERT_TRUE(engine::Pelmora::SetAdSettings(
            engine::JsonTree{{"places", {{place, {{"earned", earned}, {"closeAfter", 0.1}}}}}}));
    }
    void OpenCycleReward() {
        reward->unlockedItem = std::shared_ptr<IUnlockable>(std::shared_ptr<void>(), hand.Get());
        reward->Open(true, true);
    }
    // The save on disk, read back.
    engine::JsonTree Saved() { return engine::JsonTree::parse(engine::File::ReadAllText(folder / "SaveData.json").value_or("{}")); }

    engine::Ref<HandSkin> hand;
    engine::Ref<RewardScreen> reward;
    engine::Ref<RandomOfferScreen> offer;
};

TEST_F(RewardScreensTest, CycleRewardForAnAdvertShowsItsButtonsInTurnAndADeclineIsSkippedOnce) {
    OpenCycleReward();
    EXPECT_EQ(reward->headerText->text, "LEVEL 12");
    EXPECT_EQ(reward->rewardText->text, "GOLD HAND");
    EXPECT_FALSE(ResourceManager::HasEntry(*hand));  // nothing granted at opening
    Tick(static_cast<int>(2.05f * 120));
    EXPECT_FALSE(Shown(reward->claimAdButton.Get()));
    Tick(static_cast<int>(0.1f * 120));
    EXPECT_TRUE(Shown(reward->claimAdButton.Get()));
    EXPECT_FALSE(Shown(reward->claimButton.Get()));
    Tick(static_cast<int>(1.95f * 120));
    EXPECT_FALSE(Shown(reward->noThanksButton.Get()));
    Tick(static_cast<int>(0.1f * 120));
    EXPECT_TRUE(Shown(reward->noThanksButton.Get()));

    reward->NoThanksButton();
    EXPECT_FALSE(reward->continueButton->interactable);
    ASSERT_EQ(Saved()["skippedProgressionRewards"].size(), 1u);
    EXPECT_EQ(Saved()["skippedProgressionRewards"][0]["name"], "HandGold");

    OpenCycleReward();  // the same reward declined again stays one entry
    reward->NoThanksButton();
    EXPECT_EQ(Saved()["skippedProgressionRewards"].size(), 1u);
}

// The no-thanks button stays pressable after the decline; pressing it again while the next
// customer is on the way must not put the reload off (pressed often enough, it never came).
TEST_F(RewardScreensTest, PressingNoThanksAgainDoesNotPutTheNextCustomerOff) {
    OpenCycleReward();
    TickUntil([&] { return Shown(reward->noThanksButton.Get()); }, 1200);
    reward->NoThanksButton();
    Tick(60);  // half a second
    ASSERT_TRUE(reward);
    reward->NoThanksButton();
    EXPECT_EQ(Saved()["skippedProgressionRewards"].size(), 1u);
    Tick(40);  // 0.83 s after the first press: the scene has been reloaded
    EXPECT_FALSE(reward);
}

TEST_F(RewardScreensTest, WithoutTheAdvertRuleTheItemIsGrantedAndSavedAtOpening) {
    Tuning({{"progressionRewardClaimForAd", 0}});
    OpenCycleReward();
    EXPECT_TRUE(ResourceManager::HasEntry(*hand));
    EXPECT_EQ(Saved()["unlockedSkinsAll"].size(), Var::gameSaveData.unlockedSkinsAll.size());
    Tick(3 * 120);
    EXPECT_TRUE(Shown(reward->claimButton.Get()));
    EXPECT_FALSE(Shown(reward->claimAdButton.Get()));
    Tuning(engine::JsonTree::object());
}

TEST_F(RewardScreensTest, AdvertOutcomesOfTheClaim) {
    for (bool earned : {false, true}) {  // an earned claim reloads the scene, so it comes last
        SCOPED_TRACE(earned ? "earned" : "not earned");
        Var::gameSaveData.unlockedSkinsAll.clear();
        Adverts("ad_rewarded_claim_progression_reward", earned);
        OpenCycleReward();
        Tick(3 * 120);
        reward->ClaimAdButton();
        EXPECT_TRUE(reward->AdPending());
        EXPECT_FALSE(Shown(reward->noThanksButton.Get()));
        reward->NoThanksButton();  // ignored while the advert shows
        EXPECT_TRUE(reward->continueButton->interactable);
        Tick(60);
        EXPECT_FALSE(reward->AdPending());
        EXPECT_EQ(ResourceManager::HasEntry(*hand), earned);
        EXPECT_EQ(Shown(reward->noThanksButton.Get()), !earned);
    }
}

TEST_F(RewardScreensTest, NullItemStillOffersAWayOut) {
    reward->unlockedItem = nullptr;
    reward->Open(true, true);
    EXPECT_TRUE(Shown(reward->continueButton.Get()));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "The reward screen opened without an item; only Continue is offered"));
}

TEST_F(RewardScreensTest, OpeningTheOfferSavesItsLevelAndAFailedAdvertRestartsTheNoThanksWait) {
    Var::gameSaveData.levelPack.overallLevel = 9;
    offer->Open(true, true);
    EXPECT_EQ(Saved()["previousRandomOfferLevel"], 9);

    Adverts("ad_rewarded_claim_random_offer_reward", false);
    offer->ShowRandomOfferButtons();
    Tick(static_cast<int>(1.2f * 120));  // the buttons came at 0.2 s; the wait runs 3 s from there
    offer->ClaimAdButton();
    Tick(30);  // the failed advert reports at 0.1 s
    EXPECT_FALSE(offer->AdPending());
    Tick(static_cast<int>(2.5f * 120));  // past the first wait's end, short of the restarted one
    EXPECT_FALSE(Shown(offer->noThanksButton.Get()));
    Tick(static_cast<int>(0.5f * 120));
    EXPECT_TRUE(Shown(offer->noThanksButton.Get()));
}

TEST_F(RewardScreensTest, OfferClaimLiftsThePlateAndGivesBackEachMaterialsOwnQueue) {
    engine::SceneObject* worldObject = Make("World");
    worldObject->SetActive(false);  // no visit is built here
    World* world = worldObject->AddComponent<World>();
    The::world = world;
    engine::SceneObject* plateObject = Make("PlateGlass");
    Skin* plate = plateObject->AddComponent<HandSkin>();
    auto* renderer = plateObject->AddComponent<engine::MeshRenderer>();
    for (int queue : {2000, 3000, 3100}) {
        auto material = std::make_shared<engine::Material>();
        material->renderQueue = queue;
        renderer->sharedMaterials.push_back(material);
    }
    plate->renderers = {renderer};
    world->randomOfferCustomersObjectOnPlate = plate;
    logic->randomOfferSkin = hand.Get();

    offer->Open(true, true);
    Adverts("ad_rewarded_claim_random_offer_reward", true);
    offer->ClaimAdButton();
    offer->ClaimAdButton();  // a second tap while the advert shows does nothing
    Tick(static_cast<int>(0.5f * 120));
    std::vector<engine::Material*> materials = renderer->materials();
    for (engine::Material* material : materials) {
        EXPECT_EQ(material->renderQueue, RandomOfferScreen::PLATE_RENDER_QUEUE);
        EXPECT_TRUE(material->IsKeywordEnabled("SET_COLOR"));
    }
    Tick(120);
    EXPECT_EQ(materials[0]->renderQueue, 2000);
    EXPECT_EQ(materials[1]->renderQueue, 3000);
    EXPECT_EQ(materials[2]->renderQueue, 3100);
    EXPECT_TRUE(reward->randomOfferReward);
    EXPECT_TRUE(reward->open);
    EXPECT_TRUE(ResourceManager::HasEntry(*hand));  // a random-offer skin is granted at opening
}

TEST_F(RewardScreensTest, DecliningTheOfferReturnsToTheMainMenu) {
    offer->Open(true, true);
    logic->isRandomOffer = true;
    offer->NoThanksButton();
    EXPECT_FALSE(logic->isRandomOffer);
    Tick(61);
    EXPECT_EQ(logic->currentGameState, GameState::MainMenu);
}
}  // namespace

namespace {
// From a save where an offer is due, through the offer's opening, to a rerun that offers nothing.
class RandomOfferStartUpTest : public gameplaytest::GameSceneTest {};

TEST_F(RandomOfferStartUpTest, AnOfferDueAtLevelSevenIsSavedAndNotMadeAgain) {
    resources->randomOfferRewards.emplace_back(resources->handSkins.front().Get());
    resources->handSkins.front()->isUnlockedFromStart = false;  // an offer needs a skin not yet owned
    content::RegisterGameUiTemplates();
    StartUp(7);
    Var::gameSaveData.previousRandomOfferLevel = 0;
    LoadGame();
    ASSERT_TRUE(Logic().isRandomOffer);
    // The main menu turns a pending offer into the offer state as it opens.
    Logic().SetGameState(GameState::RandomOffer, true);
    Tick(2);
    EXPECT_EQ(Logic().currentGameState, GameState::RandomOffer);
    EXPECT_TRUE(MenuScreen::GetMenuScreen<RandomOfferScreen>()->open);
    const auto saved = engine::File::ReadAllText((dataDir / "SaveData.json").string());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(engine::JsonTree::parse(*saved)["previousRandomOfferLevel"], 7);

    LoadGame();  // the rerun of the same level
    Tick(2);
    EXPECT_FALSE(Logic().isRandomOffer);
}
}  // namespace
