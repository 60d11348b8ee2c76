// What the scripted player counts as the order's own choice, on the shipped game scene: the
// blendable of the position being blended, the order's glass and effect by their unlockable names,
// and all of it read without disturbing the game's generator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/AutoPlayer.h"
#include "content/GameUiLayout.h"
#include "gameplay/GameSceneFixture.h"
#include "platform/Random.h"
#include "ui/SelectionWidgets.h"

namespace {

using app::autoplay::WantedByTheOrder;

class AutoplayChoicesTest : public gameplaytest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        content = UseShippedContent();
        content::RegisterGameUiTemplates();
    }
    bool WantedBlendable(const std::shared_ptr<Vegetable>& blendable) {
        auto* choice = Make("Choice")->AddComponent<BlendableSelectUIElement>();
        choice->blendable = blendable;
        return WantedByTheOrder(*choice, Logic());
    }
    std::shared_ptr<const content::ContentSet> content;
};

TEST_F(AutoplayChoicesTest, OnlyWhatTheOrderAsksForNowIsWanted) {
    // The first shipped level whose order asks for two different blendables first.
    std::vector<std::shared_ptr<Vegetable>> order;
    for (int level = 2; level < 40; ++level) {
        LoadShippedAtLevel(level, 2);
        order = The::world->GetVegetablesForStageIdx(0);
        if (order.size() >= 2 && order[0] && order[1] && order[0]->name != order[1]->name &&
            The::world->customer->customerType == CustomerType::Normal && The::resources->GetStageCocktailEffect(nullptr))
            break;
        order.clear();
    }
    ASSERT_FALSE(order.empty());
    const engine::Random::State before = engine::Random::GetState();

    // The first position wants the first blendable, fresh; the second blendable only once the
    // first was served.
    auto rotten = std::make_shared<Vegetable>(*order[0]);
    rotten->isInstanceRotten = true;
    EXPECT_TRUE(WantedBlendable(order[0]));
    EXPECT_FALSE(WantedBlendable(order[1]));
    EXPECT_FALSE(WantedBlendable(rotten));
    Logic().completedBlendables.push_back(order[0]);
    EXPECT_TRUE(WantedBlendable(order[1]));
    EXPECT_FALSE(WantedBlendable(order[0]));

    // The order's glass and effect, and no other.
    ResourceManager& resources = *The::resources.Get();
    const JuiceGlass* stageGlass = resources.GetStageGlass(true, false);
    engine::Random::SetState(before);
    ASSERT_TRUE(stageGlass);
    for (const auto& glass : resources.juiceGlasses) {
        auto* choice = Make("GlassChoice")->AddComponent<GlassSelectUIElement>();
        choice->glass = glass;
        EXPECT_EQ(WantedByTheOrder(*choice, Logic()), glass.Get() == stageGlass) << glass->GetNameOfUnlockable();
    }
    const CocktailEffect* stageEffect = resources.GetStageCocktailEffect(nullptr);
    for (const auto& effect : resources.effects.cocktailEffects) {
        auto* choice = Make("EffectChoice")->AddComponent<EffectSelectUIElement>();
        choice->effect = effect;
        EXPECT_EQ(WantedByTheOrder(*choice, Logic()), effect.Get() == stageEffect) << effect->GetNameOfUnlockable();
    }
    EXPECT_EQ(engine::Random::GetState(), before);
}

}  // namespace
