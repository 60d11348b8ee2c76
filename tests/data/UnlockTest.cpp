// Claims, payments, the owned-from-start items and the choice of the unlocking skin.

#include <gtest/gtest.h>

#include <set>

#include "CatalogueFixture.h"
#include "gameplay/GameLogic.h"
#include "platform/Random.h"

namespace {

using Saved = Var::GameSaveData::SavedUnlockable;

// Unlike a loaded save, the list of owned items starts empty here. Each test enters what it needs
// or runs the validation itself, which lets the expected lists be exact.
class UnlockTest : public CatalogueFixture {
protected:
    Var::GameSaveData& save() { return Var::gameSaveData; }
    // Turns each saved entry into short text: the name, a star if it was skipped, and the number
    // of its type, as in "BlenderB*:2". The saved order is kept, so comparing the result checks
    // the order as well.
    std::vector<std::string> Entries() const {
        std::vector<std::string> out;
        for (const Saved& e : Var::gameSaveData.unlockedSkinsAll)
            out.push_back(e.name + (e.isSkipped ? "*" : "") + ":" + std::to_string(static_cast<int>(e.skinType)));
        return out;
    }
};

TEST_F(UnlockTest, ClaimingMoneyAddsToTheSavedBalanceOnly) {
    save().AddCurrency(Var::CurrencyType::Dollars, 100);
    MoneyUnlockable prize(250, 1);
    // The prize goes to the balance, 100 + 250 = 350, and leaves no entry among the owned skins.
    save().ClaimUnlockable(prize);
    EXPECT_EQ(save().GetCurrency(Var::CurrencyType::Dollars), 350);
    EXPECT_TRUE(save().unlockedSkinsAll.empty());
    // Free spins and a vegetable without a skin have nothing to enter either, so the list stays
    // empty after both claims.
    save().ClaimUnlockable(FreeSpinUnlockable(3));
    Vegetable bare;  // no skin: type None
    save().ClaimUnlockable(bare);
    EXPECT_TRUE(save().unlockedSkinsAll.empty());
}

TEST_F(UnlockTest, AMoneyClaimGivesTheControllerAFreshCopyOfTheSavedBalance) {
    engine::SceneObject* object = Make("Controller");
    object->SetActive(false);  // only its displayed balance is used here
    auto* gameLogic = object->AddComponent<GameLogic>();
    The::gameLogic = gameLogic;
    // The controller starts at 5 while the save holds 100. A result of 350 then shows that the
    // saved balance replaced the old amount; adding the prize to it would give 255.
    gameLogic->gameCurrency = {Var::Currency(Var::CurrencyType::Dollars, 5)};
    save().AddCurrency(Var::CurrencyType::Dollars, 100);
    save().ClaimUnlockable(MoneyUnlockable(250, 1));
    ASSERT_EQ(gameLogic->gameCurrency.size(), 1u);
    EXPECT_EQ(gameLogic->gameCurrency[0].amount, 350);
    save().currency[0].amount = 1;
    EXPECT_EQ(gameLogic->gameCurrency[0].amount, 350) << "a copy, not the saved list itself";
    // The saved amount is 1 at this point, so a refresh caused by this claim would show up as 1 in
    // the controller.
    save().ClaimUnlockable(*glassB);
    EXPECT_EQ(gameLogic->gameCurrency[0].amount, 350) << "only money claims touch it";
}

TEST_F(UnlockTest, ClaimingASkinEntersItOnceAndSelectsBlendersAndHands) {
    save().ClaimUnlockable(*blenderB);
    // The second claim finds the existing entry and adds nothing, which is why a single BlenderB
    // is expected.
    save().ClaimUnlockable(*blenderB);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"BlenderB:2"}));
    EXPECT_EQ(save().blenderSkinName, "BlenderB");
    save().ClaimUnlockable(*handB);
    EXPECT_EQ(save().handSkinName, "HandB");
    save().ClaimUnlockable(*glassC);
    save().ClaimUnlockable(*kiwi);
    save().ClaimUnlockable(*umbrellaB);
    // Entries follow the order of the claims, whatever their type. The vegetable is entered this
    // time because Kiwi has a skin.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"BlenderB:2", "HandB:1", "GlassC:5", "Kiwi:3", "UmbrellaB:8"}));
    EXPECT_EQ(save().blenderSkinName, "BlenderB") << "a glass does not change the selection";
}

TEST_F(UnlockTest, UnlockingSkinProgressIsCappedAtAHundred) {
    struct Case {
        int start, add, expected;
        bool complete;
    };
    // 80 + 30 would be 110 and is cut to 100, which counts as complete; 99 + 1 reaches 100 exactly
    // and is complete too. 40 + 30 stops at 70 and is not.
    const Case cases[] = {{80, 30, 100, true}, {40, 30, 70, false}, {99, 1, 100, true}, {0, 0, 0, false}};
    save().unlockingSkinName = "GlassC";
    save().unlockingSkinType = UnlockableType::Glass;
    for (const Case& c : cases) {
        save().unlockingSkinProgress = c.start;
        EXPECT_EQ(save().UpdateUnlockingSkinProgress(c.add), c.complete);
        EXPECT_EQ(save().unlockingSkinProgress, c.expected);
    }
    save().unlockingSkinName = "";  // none yet (a reloaded file reads back the empty text)
    save().unlockingSkinProgress = 10;
    // With no skin being unlocked, the call reports completion but adds nothing: the progress
    // stays at 10 instead of becoming 15.
    EXPECT_TRUE(save().UpdateUnlockingSkinProgress(5));
    EXPECT_EQ(save().unlockingSkinProgress, 10);
}

TEST_F(UnlockTest, ValidationEntersOwnedFromStartItemsInCatalogueOrder) {
    // GlassFree is entered beforehand to show that validation keeps an existing entry in its place
    // and appends the missing ones after it.
    Own(*glassFree);
    save().ValidateAlwaysUnlockedUnlockables();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"GlassFree:5", "BlenderA:2", "GlassDefault:5", "StrawA:7", "UmbrellaA:8",
                                                   "SliceB:9", "EffectA:10", "Apple:3"}));
    // A second run must change nothing: one entry from before plus the seven added makes 8.
    save().ValidateAlwaysUnlockedUnlockables();
    EXPECT_EQ(save().unlockedSkinsAll.size(), 8u) << "nothing twice; hands and tables are not entered";
}

TEST_F(UnlockTest, WithEveryBlenderOwnedTheBlendersAreResetAndTheFreeGlassIsNext) {
    // All three blenders are owned, and GlassC is the one glass left out.
    for (IUnlockable* skin : std::initializer_list<IUnlockable*>{blenderA, blenderB, blenderC, glassDefault, glassFree, glassB})
        Own(*skin);
    save().blenderSkinName = "BlenderC";
    save().unlockingSkinName = "GlassB";
    save().unlockingSkinType = UnlockableType::Glass;
    save().unlockingSkinProgress = 100;
    // Owning the full set of blenders makes this call remove their entries and run the
    // owned-from-start items in again. BlenderB and BlenderC are free afterwards, yet GlassC is
    // expected, so blenders released by the reset do not compete in the same call.
    save().SetNextUnlockingSkin();
    EXPECT_EQ(save().unlockingSkinName, "GlassC");
    EXPECT_EQ(save().unlockingSkinType, UnlockableType::Glass);
    EXPECT_EQ(save().unlockingSkinProgress, 0);
    // Only the owned-from-start blender came back; the selection stays.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"GlassDefault:5", "GlassFree:5", "GlassB:5", "BlenderA:2", "StrawA:7",
                                                   "UmbrellaA:8", "SliceB:9", "EffectA:10", "Apple:3"}));
    // The selected name is separate from ownership: BlenderC stays selected although its entry is
    // gone.
    EXPECT_EQ(save().blenderSkinName, "BlenderC");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "All blenders are unlocked, resetting them"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Setting new new skin. Name: GlassC. Type: Glass. Progress: 0"));
    EXPECT_TRUE(engine::File::Exists(SavePath())) << "the choice is saved";
}

TEST_F(UnlockTest, WithoutACatalogueTheOwnedBlendersAndTheChoiceAreKeptUnsaved) {
    for (IUnlockable* skin : std::initializer_list<IUnlockable*>{blenderA, blenderB, blenderC}) Own(*skin);
    save().unlockingSkinName = "GlassB";
    save().unlockingSkinType = UnlockableType::Glass;
    save().unlockingSkinProgress = 40;
    const std::vector<std::string> before = Entries();
    The::resources = nullptr;
    // The missing catalogue has to be noticed before the blender reset. Otherwise the owned
    // blenders would be removed with no catalogue to enter the start blender from again.
    save().SetNextUnlockingSkin();
    // The catalogue is put back right after the call, so the missing one affects nothing but the
    // choice itself.
    The::resources = catalogue;
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(save().unlockingSkinName, "GlassB");
    EXPECT_EQ(save().unlockingSkinProgress, 40);
    EXPECT_FALSE(engine::File::Exists(SavePath())) << "nothing to save";
    EXPECT_EQ(log->Texts(engine::LogLevel::Warning).size(), 1u);
}

TEST_F(UnlockTest, TheNextFreeBlenderAndGlassAreEquallyLikely) {
    std::set<std::string> chosen;
    for (int seed = 0; seed < 40; ++seed) {
        // Each round needs a fresh state, because the call stores its choice and a current skin is
        // not offered again while there is another.
        Var::ResetForTests();
        save().ValidateAlwaysUnlockedUnlockables();  // as every load does
        engine::Random::InitState(seed);
        save().SetNextUnlockingSkin();
        chosen.insert(save().unlockingSkinName);
        // The candidates are the first free item of each kind in catalogue order, so BlenderC and
        // GlassC are not expected although they are free as well.
        EXPECT_TRUE(save().unlockingSkinName == "BlenderB" || save().unlockingSkinName == "GlassB") << save().unlockingSkinName;
    }
    // Both names must turn up within the forty seeds. This shows that either can be chosen, not
    // that their shares are equal.
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(UnlockTest, TheCurrentUnlockingSkinIsNotOfferedAgainWhenThereIsAnother) {
    save().ValidateAlwaysUnlockedUnlockables();
    for (int seed = 0; seed < 10; ++seed) {
        engine::Random::InitState(seed);
        // The name and type are set again in each round, since the previous call has replaced them
        // with GlassB.
        save().unlockingSkinName = "BlenderB";
        save().unlockingSkinType = UnlockableType::Blender;
        save().SetNextUnlockingSkin();
        // Leaving out BlenderB does not bring BlenderC forward; the glass is the one candidate
        // left, whatever the seed.
        EXPECT_EQ(save().unlockingSkinName, "GlassB");
    }
}

TEST_F(UnlockTest, SkippedSkinsComeBackOnlyWhenNothingNewIsLeft) {
    // Every blender owned, the second one passed over; later blender entries are dropped again.
    Own(*blenderA);
    // The second argument marks the entry as skipped: it is in the list but can still be offered
    // again.
    Own(*blenderB, true);
    Own(*glassB);
    Own(*blenderC);
    for (IUnlockable* glass : std::initializer_list<IUnlockable*>{glassDefault, glassFree, glassC}) Own(*glass);
    save().SetNextUnlockingSkin();
    EXPECT_EQ(save().unlockingSkinName, "BlenderB") << "glasses are all owned: the skipped blender is the only candidate";
    // Only the entry of BlenderC is gone. BlenderA and the skipped BlenderB keep their places, in
    // contrast to the full reset when no blender was skipped.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"BlenderA:2", "BlenderB*:2", "GlassB:5", "GlassDefault:5", "GlassFree:5",
                                                   "GlassC:5"}));
    // Claiming it clears the skipped mark in place and selects it.
    save().SetUnlockingAsCollected();
    // The entry is still at index 1, so the claim updated the existing one instead of appending a
    // second.
    EXPECT_EQ(save().unlockedSkinsAll[1].name, "BlenderB");
    EXPECT_FALSE(save().unlockedSkinsAll[1].isSkipped);
    EXPECT_EQ(save().blenderSkinName, "BlenderB");
}

TEST_F(UnlockTest, CollectingWithoutAnUnlockingSkinOnlyChoosesTheFirst) {
    save().ValidateAlwaysUnlockedUnlockables();
    const auto before = Entries();
    // With no skin to collect, the list of owned items stays as it was, but the call still goes on
    // to choose a skin.
    save().SetUnlockingAsCollected();
    EXPECT_EQ(Entries(), before);
    EXPECT_FALSE(save().unlockingSkinName.empty());
    // The choice just made is overwritten so that the outcome is known: the next call must enter
    // GlassC at the end of the list and then move on to a different skin.
    save().unlockingSkinName = "GlassC";
    save().unlockingSkinType = UnlockableType::Glass;
    save().SetUnlockingAsCollected();
    EXPECT_EQ(Entries().back(), "GlassC:5");
    EXPECT_NE(save().unlockingSkinName, "GlassC");
}

TEST_F(UnlockTest, PaymentsNeedTheWholePrice) {
    struct Case {
        double balance;
        int price;
        bool paid;
        double after;
    };
    // 99.9 is short of 100, so the payment is refused and the balance left alone. A balance equal
    // to the price is enough, and a free item can be paid for with nothing.
    const Case cases[] = {{99.9, 100, false, 99.9}, {100, 100, true, 0}, {250.5, 100, true, 150.5}, {0, 0, true, 0}};
    for (const Case& c : cases) {
        // The reset empties the balance left by the previous case, so the amount added below is
        // the whole balance.
        Var::ResetForTests();
        save().AddCurrency(Var::CurrencyType::Dollars, c.balance);
        glassB->unlockablePrice = c.price;
        EXPECT_EQ(save().TryPayForUnlockable(*glassB), c.paid) << c.balance;
        EXPECT_NEAR(save().currency[0].amount, c.after, 1e-9);
        EXPECT_TRUE(save().unlockedSkinsAll.empty()) << "paying does not enter the item";
    }
}

TEST_F(UnlockTest, DecorationsArePaidAndCheckedByName) {
    using DT = DecorationCollection::DecorType;
    save().AddCurrency(Var::CurrencyType::Dollars, 50);
    // A refused payment costs nothing: the 50 is still whole for the slice, which takes 30 and
    // leaves 20.
    EXPECT_FALSE(save().TryPayForDecoration(DT::Umbrella, "UmbrellaB")) << "costs 60";
    EXPECT_TRUE(save().TryPayForDecoration(DT::Slice, "SliceA"));
    EXPECT_EQ(save().GetCurrency(Var::CurrencyType::Dollars), 20);
    // A name the decoration set does not hold is refused instead of failing.
    EXPECT_FALSE(save().TryPayForDecoration(DT::Slice, "Nowhere"));
    EXPECT_EQ(save().GetCurrency(Var::CurrencyType::Dollars), 20);

    Own(*sliceTwin);
    // The check matches the kind as well as the name and respects upper and lower case, so owning
    // the slice answers for neither a straw called Twin nor a slice called twin.
    EXPECT_TRUE(save().IsDecorationUnlocked(DT::Slice, "Twin"));
    EXPECT_FALSE(save().IsDecorationUnlocked(DT::Straw, "Twin"));
    EXPECT_FALSE(save().IsDecorationUnlocked(DT::Slice, "twin"));
}

}  // namespace
