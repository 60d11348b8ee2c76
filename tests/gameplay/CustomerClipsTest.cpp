// The shipped customer's authored clips: the puke sequence runs to its end because the head closes
// and opens the mouth point, a customer arriving in a waiting pose greets, and a reaction asked for
// during the drink does not cut the drink before its sound.
#include <gtest/gtest.h>

#include <vector>

#include "GameSceneFixture.h"
#include "foundation/GameEffect.h"
#include "platform/Animator.h"

namespace gameplaytest {
namespace {

class CustomerClipsTest : public GameSceneTest {
protected:
    Customer& Served() {
        UseShippedContent();
        LoadShippedAtLevel(1, 240);
        Customer& customer = *The::world->customer.Get();
        // The served customer waits off stage until the flow brings it in; here it stands in view.
        for (engine::Transform* t = &customer.transform(); t; t = t->parent()) t->gameObject().SetActive(true);
        Tick(1);
        return customer;
    }
};

TEST_F(CustomerClipsTest, PukingTheMouthPointClosesAfterTheFirstGushAndOpensForTheSecond) {
    Customer& customer = Served();
    ASSERT_TRUE(customer.headAnimator);
    ASSERT_GE(customer.headId, 0);
    engine::Transform* mouth = customer.headSadMouth[static_cast<std::size_t>(customer.headId)];
    ASSERT_TRUE(mouth);
    std::vector<bool> seen;
    customer.headAnimator->SetTrigger("Yuck");
    for (int i = 0; i < 180; ++i) {
        Tick(1);
        const bool active = mouth->gameObject().activeSelf();
        if (seen.empty() || seen.back() != active) seen.push_back(active);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(CustomerClipsTest, TheWaitingPoseGreetsAndADrinkIsNotCutByTheReaction) {
    Customer& customer = Served();
    engine::Animator& body = *customer.animator.Get();
    int greetings = 0, drinks = 0;
    body.RegisterEvent("PlayGreeting", [&] { ++greetings; });
    body.RegisterEvent("PlayDrink", [&] { ++drinks; });
    body.SetTrigger("LineIdle");
    Tick(60);
    EXPECT_EQ(greetings, 1);

    body.SetTrigger("Drink");
    Tick(12);
    body.SetTrigger("Happy");  // the player taps early in the drink
    Tick(120);  // 1.1 s into the 2.2 s drink
    EXPECT_EQ(drinks, 1);
    EXPECT_TRUE(body.IsInState("Drink"));
    Tick(150);
    EXPECT_TRUE(body.IsInState("Happy")) << (body.GetCurrentClip() ? body.GetCurrentClip()->name : "none");
}

}  // namespace
}  // namespace gameplaytest
