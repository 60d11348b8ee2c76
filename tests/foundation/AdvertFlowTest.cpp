/*
 * Checks that the game carries on exactly once after an interstitial, whether no advert appears,
 * the advert reports its close, the player presses or the scene has no component to show it, and
 * that the rewarded advert button follows advert availability. A test hands JSON settings to
 * Pelmora, starts an advert or a check, then steps frames by hand and looks at the run counter or
 * the button. A default frame lasts 1/120 s, so 120 frames make one second and the frame counts
 * below follow from the delays.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/SaferInterstitials.h"
#include "foundation/WatchAdButton.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/PelmoraSdk.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

using engine::Json;
using engine::LogLevel;

// The counter and its continuation are shared within one test, so a test that shows several
// adverts sets runs back to 0 before each of them.
class AdvertFlow : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        input = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetDriver(input);
        engine::Application::SetIsEditor(false);
    }
    void TearDown() override {
        // The editor flag is static and outlives the fixture, so a test that switched it on must
        // not hand it to the next one.
        engine::Application::SetIsEditor(false);
        EngineFixture::TearDown();
    }
    // ASSERT_TRUE needs a void function and on failure leaves only this helper; the calling test
    // carries on.
    void Ads(const char* json) { ASSERT_TRUE(Pelmora::SetAdSettings(Json::parse(json))); }
    void MakeInterstitials() { Make("Ads")->AddComponent<SaferInterstitials>(); }
    std::shared_ptr<engine::ScriptedInput> input;
    int runs = 0;
    std::function<void()> count = [this] { ++runs; };
};

TEST_F(AdvertFlow, ContinuesAtOnceWhenNoAdvertIsShown) {
    MakeInterstitials();
    struct Case {
        const char* settings;
        bool editor;
    };
    // Three ways to get no advert: none is ready, showing it fails, or the game runs in the
    // editor.
    for (const Case& c : {Case{R"({"default": {"ready": false}})", false}, Case{R"({"default": {"shown": false}})", false},
                          Case{R"({})", true}}) {
        Ads(c.settings);
        engine::Application::SetIsEditor(c.editor);
        runs = 0;
        SaferInterstitials::ShowInterstitial("ad_inter_level_complete", count);
        EXPECT_EQ(runs, 1) << "inside the call, before it returns";
        Tick(300);
        EXPECT_EQ(runs, 1);
        EXPECT_NO_THROW(SaferInterstitials::ShowInterstitial("ad_inter_level_complete", nullptr));
    }
    EXPECT_EQ(Pelmora::pendingCallbacks(), 0);
}

TEST_F(AdvertFlow, ContinuesOnTheReportedClose) {
    MakeInterstitials();
    Ads(R"({"default": {"closeAfter": 0.3}})");
    SaferInterstitials::ShowInterstitial("ad_inter_restart", count);
    EXPECT_EQ(runs, 0);
    // A close after 0.3 s is due in frame 36 of 1/120 s, so 35 frames must leave the continuation
    // waiting.
    Tick(35);
    EXPECT_EQ(runs, 0);
    TickUntil([&] { return runs > 0; }, 10);
    EXPECT_EQ(engine::Time::frameCount(), 36);
    Tick(300);
    EXPECT_EQ(runs, 1);

    SaferInterstitials::ShowInterstitial("ad_inter_restart", nullptr);
    Tick(300);  // an empty continuation on the close path
}

TEST_F(AdvertFlow, WithoutACloseAPressAfterOneSecondContinuesAndALateCloseIsIgnored) {
    MakeInterstitials();
    Ads(R"({"default": {"closeAfter": 5}})");
    SaferInterstitials::ShowInterstitial("ad_inter_options", count);
    // The close is due after 5 s, which is 600 frames. The first tap comes after 10 frames and is
    // ignored; the second comes after 130 frames, just over a second, and continues in the next
    // frame. The 700 frames at the end run past frame 600, where the close must not run the
    // continuation again.
    Tick(10);
    input->Tap({100, 100});
    Tick(20);
    EXPECT_EQ(runs, 0) << "a touch in the first second does not continue";
    Tick(100);
    EXPECT_EQ(runs, 0) << "nothing continues without a press or a close";
    input->Tap({100, 100});
    Tick();
    EXPECT_EQ(runs, 1);
    Tick(700);  // the advert's own close arrives now
    EXPECT_EQ(Pelmora::pendingCallbacks(), 0);
    EXPECT_EQ(runs, 1);
}

TEST_F(AdvertFlow, APressCountsFromTheFrameInWhichOneSecondHasPassed) {
    // Game time is a sum of frame deltas; where the advert starts must not move the boundary.
    MakeInterstitials();
    Ads(R"({"default": {"closeAfter": 50}})");
    // Each case: a press in the 119th frame of 1/120 s after the start does not continue, one
    // in the 120th does. The second advert of each case starts where a float difference of the
    // two game times falls just short of 1.
    for (int startFrame : {150, 840, 1800}) {
        // The first advert of a case uses 118 + 1 + 1 + 2 = 122 frames, so it starts 122 frames
        // before startFrame. For 150 it starts after frame 28, the early press falls in frame 147
        // and the second advert starts after frame 150. The reported close is 6000 frames away and
        // cannot interfere, as the loop ends at frame 1921.
        Tick(startFrame - 122 - engine::Time::frameCount());
        runs = 0;
        SaferInterstitials::ShowInterstitial("ad_inter_options", count);
        Tick(118);
        input->Press({100, 100});
        Tick();
        EXPECT_EQ(runs, 0) << "press in frame 119";
        input->Release();
        Tick();
        input->Tap({100, 100});
        Tick(2);
        ASSERT_EQ(runs, 1);
        ASSERT_EQ(engine::Time::frameCount(), startFrame);

        runs = 0;
        SaferInterstitials::ShowInterstitial("ad_inter_options", count);
        Tick(119);
        input->Press({100, 100});
        Tick();
        EXPECT_EQ(runs, 1) << "press in frame 120, advert started after frame " << startFrame;
        input->Release();
        Tick();
    }
    Pelmora::ResetForTests();
}

TEST_F(AdvertFlow, WithoutAnInstanceTheContinuationStillRuns) {
    SaferInterstitials::ShowInterstitial("ad_inter_delete", count);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "No active SaferInterstitials in the scene; interstitial 'ad_inter_delete' skipped"));
    EXPECT_TRUE(Pelmora::calls().empty());
}

class RewardedButton : public AdvertFlow {
protected:
    WatchAdButton* MakeButton(bool checkOnEnable = true) {
        auto* object = Make("AdButton");
        // The object stays inactive while its fields are set, because activating it starts the
        // check, which already needs the key and both holders.
        object->SetActive(false);
        loading = Make("Loading", &object->transform());
        content = Make("Content", &object->transform());
        auto* button = object->AddComponent<WatchAdButton>();
        button->adKey = "ad_rewarded_bar_upgrade";
        button->loadingHolder = loading;
        button->contentHolder = content;
        button->checkAdOnEnable = checkOnEnable;
        object->SetActive(true);
        return button;
    }
    engine::SceneObject* loading = nullptr;
    engine::SceneObject* content = nullptr;
};

TEST_F(RewardedButton, LoadingUntilTheSdkHasAnAdvert) {
    Ads(R"({"places": {"ad_rewarded_bar_upgrade": {"ready": false}}})");
    WatchAdButton* button = MakeButton();
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(button->checkingForAd);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(content->activeSelf());
    Tick(5);  // well inside the one-second delay that only CheckAd(false) waits
    EXPECT_FALSE(button->interactable);

    // Dropping the place's override makes its advert available again.
    Ads(R"({})");
    Tick();
    EXPECT_TRUE(button->interactable) << "enabled: polled without the delay";
    EXPECT_FALSE(button->checkingForAd);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(content->activeSelf());

    button->CheckAd(false);
    EXPECT_FALSE(button->interactable);
    Tick(60);
    button->CheckAd(false);  // the second replaces the first: its second counts from here
    // This is 119 frames after the second call but 179 after the first. A wait left over from the
    // first call would have ended at 120 and enabled the button by now.
    Tick(119);
    EXPECT_FALSE(button->interactable) << "CheckAd(false) waits a second first";
    Tick(2);
    EXPECT_TRUE(button->interactable);
}

TEST_F(RewardedButton, DisablingStopsTheWaitAndKeepsTheLook) {
    Ads(R"({"places": {"ad_rewarded_bar_upgrade": {"ready": false}}})");
    WatchAdButton* button = MakeButton();
    button->gameObject().SetActive(false);
    EXPECT_FALSE(button->checkingForAd);
    Ads(R"({})");
    Tick(5);
    EXPECT_FALSE(button->interactable);
    // activeSelf reads the holder's own flag, which stays true although its parent is now
    // inactive.
    EXPECT_TRUE(loading->activeSelf());

    engine::Application::SetIsEditor(true);
    Ads(R"({"places": {"ad_rewarded_bar_upgrade": {"ready": false}}})");
    EXPECT_TRUE(button->AdAvailable()) << "the editor always has an advert";
}
