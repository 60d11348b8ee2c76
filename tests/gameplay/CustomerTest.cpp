// Customers of a template without looks, and the edges of their walks.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"

namespace gameplaytest {
namespace {

class CustomerTest : public GameSceneTest {
protected:
    // StartUp must come before LoadGame, since the scene is built from the saved level that
    // StartUp sets. Level 4 is one of the six authored levels, and the customer is made from a
    // template with default fields.
    Customer& Served() {
        StartUp(4);
        LoadGame();
        return *The::world->customer.Get();
    }
};

TEST_F(CustomerTest, ATemplateWithoutLooksWearsNothingAndCannotPuke) {
    Customer& customer = Served();
    EXPECT_EQ(customer.headId, -1);
    EXPECT_EQ(customer.hairId, -1);
    EXPECT_EQ(customer.topId, -1);
    EXPECT_EQ(customer.pantsId, -1);
    EXPECT_FALSE(customer.headAnimator);
    EXPECT_FALSE(customer.pukeEffect);
    // Nothing is asserted here: with pukeEffect unset, the call and the ten frames after it must
    // simply run through.
    customer.PlayYuckPukeSequence();
    Tick(10);
}

TEST_F(CustomerTest, AWalkOfNoLengthArrivesAtOnceAndAHeldCustomerWaits) {
    Customer& customer = Served();
    Tick(600);  // the walk-in at scene start has ended
    const engine::Vector3 here = customer.transform().position();
    customer.ComeIn(here, false, 0);
    EXPECT_FALSE(customer.moving);
    EXPECT_EQ(customer.transform().position(), here);

    // The walk is now about 11.2 units long (10 across, 5 deep) and ends at the same spot as the
    // first one. While held, the customer already counts as moving but stays exactly at start.
    const engine::Vector3 start = here + engine::Vector3{-10, 0, 5};
    customer.waitToAutoComeIn = true;
    customer.ComeIn(start, false, 0);
    Tick(240);
    EXPECT_TRUE(customer.moving);
    EXPECT_EQ(customer.transform().position(), start);
    customer.waitToAutoComeIn = false;
    TickUntil([&] { return !customer.moving; }, 600);
    EXPECT_LT((customer.transform().position() - here).magnitude(), 1e-3f);
}

}  // namespace
}  // namespace gameplaytest
