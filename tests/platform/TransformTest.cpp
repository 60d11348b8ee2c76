/*
 * Checks the geometry and the tree rules of transforms: how local and world poses follow from each
 * other through parents, what a change of parent keeps, and how order, search and active state
 * depend on the tree. Objects are built by Make, with or without a parent, then moved, and the
 * results are compared with values worked out by hand. Most poses are compared within a tolerance;
 * the batch test compares exactly, because there equality is the point.
 */
#include <array>

#include "platform/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TransformTest : public testsupport::EngineFixture {};

// The tolerance is absolute, which suits the small coordinates used here; it absorbs the rounding
// of rotations.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    auto* p = Make("p");
    p->transform().SetPosition({1, 0, 0});
    p->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    p->transform().SetLocalScale({2, 2, 2});
    auto* c = Make("c", &p->transform());
    c->transform().SetLocalPosition({0, 0, 1});
    // +z rotated 90 degrees about y is +x; scaled by 2; offset by the parent.
    ExpectNear(c->transform().position(), {3, 0, 0});
    // Scale, then rotation, then offset: (0,1,1) becomes (0,2,2), then (2,2,0), then (3,2,0). The
    // inverse undoes these in the opposite order.
    ExpectNear(p->transform().TransformPoint({0, 1, 1}), {3, 2, 0});
    ExpectNear(p->transform().InverseTransformPoint({3, 2, 0}), {0, 1, 1});
    ExpectNear(c->transform().lossyScale(), {2, 2, 2});
    c->transform().SetPosition({1, 5, 0});
    // World offset from the parent is (0,5,0); turning it back about y changes nothing, and
    // halving it for the scale gives 2.5.
    ExpectNear(c->transform().localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, PointsPlacedTogetherLandExactlyWhereEachAloneWould) {
    // Rotated, unrotated and odd-scaled levels: the batch must not round differently.
    auto* top = Make("top");
    top->transform().SetLocalPosition({540.25f, 960.5f, 0});
    top->transform().SetLocalScale({0.37f, 0.37f, 0.37f});
    auto* turned = Make("turned", &top->transform());
    turned->transform().SetLocalPosition({-13.1f, 7.7f, 0.3f});
    turned->transform().SetLocalRotation(Quaternion::Euler(0, 0, 33.3f));
    auto* leaf = Make("leaf", &turned->transform());
    leaf->transform().SetLocalPosition({0.1f, -0.2f, 0});
    leaf->transform().SetLocalScale({1.3f, 0.7f, 1});
    std::array<Vector3, 3> points{Vector3{-50.5f, -20.25f, 0}, Vector3{50.5f, 20.25f, 0}, Vector3{1e-3f, 3e4f, -2}};
    // TransformPoints overwrites its input, so the originals are kept for the one-by-one pass.
    const std::array<Vector3, 3> given = points;
    leaf->transform().TransformPoints(points);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 alone = leaf->transform().TransformPoint(given[i]);
        // Exact on purpose: a batch that multiplied the levels together first could differ in the
        // last bits, which a tolerance would hide.
        EXPECT_EQ(points[i].x, alone.x);
        EXPECT_EQ(points[i].y, alone.y);
        EXPECT_EQ(points[i].z, alone.z);
    }
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOnlyWhenAsked) {
    auto* a = Make("a");
    a->transform().SetPosition({5, 0, 0});
    auto* b = Make("b");
    b->transform().SetPosition({1, 1, 1});
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 1, 1});
    // The world position is kept, so the local one becomes 1 - 5 = -4 in x.
    ExpectNear(b->transform().localPosition(), {-4, 1, 1});
    auto* c = Make("c");
    c->transform().SetLocalPosition({1, 1, 1});
    c->transform().SetParent(&a->transform(), false);
    // The local position is kept instead, so the object moves with its new parent to 5 + 1 = 6.
    ExpectNear(c->transform().position(), {6, 1, 1});
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    auto* p = Make("p");
    auto* a = Make("a", &p->transform());
    auto* b = Make("b", &p->transform());
    auto* c = Make("c", &b->transform());
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(&p->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(p->transform().Find("b/c"), &c->transform());
    // A bare name is looked for among direct children only; a deeper object needs its path, as
    // above.
    EXPECT_EQ(p->transform().Find("c"), nullptr);
    EXPECT_TRUE(c->transform().IsChildOf(p->transform()));
}

TEST_F(TransformTest, CannotParentUnderOwnDescendant) {
    auto* a = Make("a");
    auto* b = Make("b", &a->transform());
    // This would close a loop in the tree, so it is refused with an error and `a` stays a root.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_FALSE(log->Texts(LogLevel::Error).empty());
}

TEST_F(TransformTest, ParentingUnderInactiveObjectDeactivatesInHierarchy) {
    auto* a = Make("a");
    a->SetActive(false);
    auto* b = Make("b");
    b->transform().SetParent(&a->transform());
    EXPECT_FALSE(b->activeInHierarchy());
    b->transform().SetParent(nullptr);
    // b's own active flag was never changed, so leaving the inactive parent is enough to bring it
    // back.
    EXPECT_TRUE(b->activeInHierarchy());
}

}  // namespace
