// Every customer looks out of a face: seen from the bar, its head shows two eyes and a mouth.

#include <gtest/gtest.h>

#include "content/ContentLoader.h"
#include "content/ContentSet.h"
#include "content/Shaders.h"
#include "data/ResourceManager.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ScreenCapture.h"
#include "support/EngineFixture.h"

namespace {

constexpr int W = 135, H = 240;

class CustomerFacesTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        engine::Templates::Clear();
        EngineFixture::TearDown();
    }
};

TEST_F(CustomerFacesTest, EveryCustomerShowsEyesAndAMouthToTheBar) {
    const auto content = content::LoadShippedContent();
    content::BuildResourceManager(*Make("Initializer"), content);
    content::RegisterShaders();
    auto* camera = Make("Camera")->AddComponent<engine::Camera>();
    camera->fieldOfView = 40;
    engine::ScreenCapture capture;
    for (const auto& customer : content->customers) {
        if (customer.looks.empty()) continue;  // no head to look at
        SCOPED_TRACE(customer.name);
        engine::SceneObject* made = engine::Templates::Instantiate(customer.name);
        ASSERT_TRUE(made);
        made->SetActive(true);
        for (const auto& look : content->customerLooks.at(customer.looks).heads) {
            // Looking at the first head from in front of it, as the bar's cameras do: a customer
            // standing at the bar is turned round so that its face (its +z side) looks at them, and
            // into the scene's light.
            made->transform().SetEulerAngles({0, 180, 0});
            const engine::Vector3 head = made->transform().TransformPoint(look.model.position);
            camera->transform().SetPosition(head + engine::Vector3{0, 0, -4 * look.model.size.y});
            const auto picture = capture.Render(W, H, camera, nullptr);
            ASSERT_TRUE(picture);
            int eyeWhite = 0, mouth = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const auto p = picture->At(x, y);
                    if (p[0] > 160 && p[1] > 160 && p[2] > 160) ++eyeWhite;
                    if (p[0] > 45 && p[0] < 140 && p[1] < 45 && p[2] < 45 && p[0] > 2 * p[1]) ++mouth;
                }
            EXPECT_GT(eyeWhite, 10);
            EXPECT_GT(mouth, 5);
            break;
        }
        made->SetActive(false);
        engine::Destroy(made);
        Tick(1);
    }
}

}  // namespace
