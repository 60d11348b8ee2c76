// Animator clips and timed events on the frame clock, parameters and the record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Animator.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Plays small hand-made clips on one animator and checks which events fire, in what order and
// when. The fixture supplies two clips and a recorder; a test moves the clock with Tick and then
// reads fired or Names. Where no step is given a frame lasts 1/120 s, so Tick(60) is half a
// second. Tests that swap in a controller of their own keep the recorders, which are registered on
// the animator.
class AnimatorTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto controller = std::make_shared<AnimatorController>();
        // The events are listed out of time order, so seeing Begin, Opened, End shows that the
        // times decide and not the list.
        controller->AddClip({"Open", 1.0f, false, {{0.5f, "Opened"}, {0.0f, "Begin"}, {1.0f, "End"}}});
        controller->AddClip({"Spin", 0.5f, true, {{0.25f, "Tick"}}});
        controller->MapTrigger("Open", "Open").MapTrigger("Spin", "Spin");
        object = Make("Screen");
        animator = object->AddComponent<Animator>();
        animator->runtimeAnimatorController = controller;
        for (const char* name : {"Begin", "Opened", "End", "Tick"})
            animator->RegisterEvent(name, [this, name] { fired.push_back({name, Time::time()}); });
    }
    // Names of the events fired so far.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& f : fired) out.push_back(f.first);
        return out;
    }

    SceneObject* object = nullptr;
    Animator* animator = nullptr;
    std::vector<std::pair<std::string, float>> fired;
};

// Frames of 0.1 s bring the clip to 0.1, 0.4, 0.5 and at last past its end. The event at time 0
// waits for the first frame, and an event lying on a frame's own time belongs to that frame.
TEST_F(AnimatorTest, EventsFireOnceAtTheirTimeInTimeOrder) {
    animator->SetTrigger("Open");
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_TRUE(fired.empty());  // nothing inside the call
    Tick(1, 0.1f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin"}));
    Tick(3, 0.1f);  // 0.4 s
    EXPECT_EQ(fired.size(), 1u);
    Tick(1, 0.1f);  // 0.5 s: "Opened" is due
    ASSERT_EQ(Names(), (std::vector<std::string>{"Begin", "Opened"}));
    EXPECT_NEAR(fired[1].second, 0.5f, 1e-4);
    Tick(10, 0.1f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin", "Opened", "End"}));
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1);
}

TEST_F(AnimatorTest, SpeedScalesTheClipAndLoopingClipsFireEveryLap) {
    animator->speed = 2;
    animator->SetTrigger("Open");
    Tick(3, 0.1f);  // 0.6 s of clip time
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin", "Opened"}));

    fired.clear();
    animator->speed = 1;
    // Open is still at 0.6 s here. It does not wait for its end, so Spin replaces it at once and
    // End is not heard.
    animator->SetTrigger("Spin");
    // Tick lies at 0.25 s of a 0.5 s lap, so 1.3 s passes it at 0.25, 0.75 and 1.25. A looping
    // clip's normalized time does not wrap: 1.3 / 0.5 = 2.6.
    Tick(1, 1.3f);  // 2.6 laps in one long frame: three ticks
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tick", "Tick", "Tick"}));
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_NEAR(animator->normalizedTime(), 2.6f, 1e-4);
}

TEST_F(AnimatorTest, ReenablingRestartsTheClipAndDisabledAnimatorsStandStill) {
    animator->SetTrigger("Open");
    Tick(4, 0.1f);
    // Stopped at 0.4 s, before Opened. Had the 2 s spent switched off counted, Opened and End
    // would be in the list.
    animator->SetEnabled(false);
    Tick(20, 0.1f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin"}));
    animator->SetEnabled(true);
    EXPECT_FLOAT_EQ(animator->clipTime(), 0);
    Tick(5, 0.1f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin", "Begin", "Opened"}));

    // The same through the object.
    fired.clear();
    // Off and on within one frame is enough for a restart. Without it the clip would go from 0.5
    // to 0.6 s and nothing would fire.
    object->SetActive(false);
    object->SetActive(true);
    Tick(1, 0.1f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin"}));
}

TEST_F(AnimatorTest, HandlersOfDestroyedOwnersLapseAndHandlersMayStartClips) {
    SceneObject* other = Make("Other");
    auto* owner = other->AddComponent<Animator>();
    int ownedCalls = 0;
    // The last argument ties the handler to another component; once that one is destroyed the
    // handler is skipped, while the others for the same event still run.
    animator->RegisterEvent("Opened", [&] { ++ownedCalls; }, owner);
    // A handler that moves the animator on to another clip ends the old clip's walk.
    animator->RegisterEvent("Opened", [this] { animator->SetTrigger("Spin"); });
    Destroy(other);
    Tick();  // destruction takes effect at the end of the frame
    animator->SetTrigger("Open");
    Tick(1, 0.6f);
    EXPECT_EQ(ownedCalls, 0);
    EXPECT_TRUE(animator->IsInState("Spin"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin", "Opened"}));  // no "End" from the old clip
}

TEST_F(AnimatorTest, ParametersByNameAndIdAreRecorded) {
    static const int BLENDING_BOOL = Animator::StringToHash("Blending");
    animator->SetBool(BLENDING_BOOL, true);
    animator->SetInteger("Stage", 3);
    animator->SetFloat("Speed", 0.5f);
    // No clip is mapped to this trigger, so it stays pending until it is reset.
    animator->SetTrigger("Unmapped");
    EXPECT_TRUE(animator->GetBool("Blending"));
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Stage")), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
    EXPECT_TRUE(animator->IsTriggerPending("Unmapped"));
    animator->ResetTrigger("Unmapped");
    EXPECT_FALSE(animator->IsTriggerPending("Unmapped"));
    EXPECT_EQ(Animator::StringToHash("Blending"), BLENDING_BOOL);
    EXPECT_NE(Animator::StringToHash("Open"), Animator::StringToHash("Close"));

    // Setters are listed in calling order and getters leave no entry. Values are kept as numbers:
    // true and a set trigger are 1, a reset one is 0. Blending was set by id yet is recorded by
    // name, so an id has to lead back to its string.
    const std::vector<AnimatorRecord> expected{{AnimatorCall::Bool, "Blending", 1},
                                               {AnimatorCall::Integer, "Stage", 3},
                                               {AnimatorCall::Float, "Speed", 0.5f},
                                               {AnimatorCall::Trigger, "Unmapped", 1},
                                               {AnimatorCall::ResetTrigger, "Unmapped", 0}};
    EXPECT_EQ(animator->record(), expected);
    animator->ClearRecord();
    EXPECT_TRUE(animator->record().empty());
}

TEST_F(AnimatorTest, PlayStartsAStatePartWayAndUnknownStatesChangeNothing) {
    // With a clip of 1 s, 0.6 is the same point as a share or in seconds. One frame makes 0.7 and
    // four more pass 1, so End is the one event still ahead.
    animator->Play("Open", 0.6f);
    Tick(1, 0.1f);
    EXPECT_TRUE(fired.empty());  // Begin and Opened lie before the start point
    Tick(4, 0.1f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"End"}));
    animator->Play("Nope");
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_EQ(log->Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(AnimatorTest, ClipCurvesDriveTheAlphaOfTheObjectsGraphicsAndCanvasGroup) {
    auto* image = object->AddComponent<Image>();
    auto* group = object->AddComponent<CanvasGroup>();
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip fade{"FadeOut", 1.0f};
    // Linear takes start time, start value, end time, end value: the image fades from 1 to 0 while
    // the group rises from 0 to 1, so both are at 0.5 after half a second.
    fade.curves = {{AnimatedProperty::GraphicAlpha, AnimationCurve::Linear(0, 1, 1, 0)},
                   {AnimatedProperty::CanvasGroupAlpha, AnimationCurve::Linear(0, 0, 1, 1)}};
    controller->AddClip(fade).MapTrigger("FadeOut", "FadeOut");
    animator->runtimeAnimatorController = controller;

    animator->SetTrigger("FadeOut");
    EXPECT_FLOAT_EQ(image->color.a, 1);  // the clip's first value at once
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    Tick(60);
    EXPECT_NEAR(image->color.a, 0.5f, 0.01f);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.01f);
    Tick(120);
    EXPECT_FLOAT_EQ(image->color.a, 0);  // held at the end
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    image->color.a = 0.3f;  // a finished clip no longer writes
    Tick(10);
    EXPECT_FLOAT_EQ(image->color.a, 0.3f);
}

// Each property a clip can drive, on a child found by path: the value half-way and at the end,
// which stays once the clip is over.
TEST_F(AnimatorTest, ClipCurvesDriveEachPropertyOfADescendantAndKeepTheirLastValues) {
    struct Case {
        AnimatedProperty property;
        float from, to;
    };
    const std::vector<Case> cases{{AnimatedProperty::AnchoredPositionX, -600, 0},
                                  {AnimatedProperty::AnchoredPositionY, 0, 200},
                                  {AnimatedProperty::Scale, 0, 1},
                                  {AnimatedProperty::RotationZ, 0, 90},
                                  {AnimatedProperty::ColorR, 1, 0},
                                  {AnimatedProperty::ColorG, 0, 1},
                                  {AnimatedProperty::ColorB, 1, 0.5f},
                                  {AnimatedProperty::GraphicAlpha, 1, 0},
                                  {AnimatedProperty::CanvasGroupAlpha, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.property));
        SceneObject* panel = Make("Panel", &object->transform());
        SceneObject* icon = Make("Icon", &panel->transform());
        icon->AddComponent<RectTransform>();
        icon->AddComponent<Image>();
        icon->AddComponent<CanvasGroup>();
        auto controller = std::make_shared<AnimatorController>();
        AnimationClip clip{"Move", 1.0f};
        // The path starts below the animator's own object: its child Panel, then Icon in there.
        clip.curves = {{c.property, AnimationCurve::Linear(0, c.from, 1, c.to), "Panel/Icon"}};
        controller->AddClip(clip).MapTrigger("Move", "Move");
        animator->runtimeAnimatorController = controller;
        animator->SetTrigger("Move");
        EXPECT_NEAR(GetAnimatedValue(*icon, c.property), c.from, 1e-3f);
        Tick(60);
        // The allowed error grows with the distance covered: 12 around -300 for the move from -600
        // to 0, but 0.02 around 0.5 for an alpha.
        EXPECT_NEAR(GetAnimatedValue(*icon, c.property), (c.from + c.to) / 2, 0.02f * std::max(1.0f, std::abs(c.to - c.from)));
        Tick(120);
        EXPECT_NEAR(GetAnimatedValue(*icon, c.property), c.to, 1e-3f);
        // Destroy takes effect at the end of the frame. Without the Tick the next round would add
        // a second Panel beside the old one, and the path could lead to the wrong icon.
        Destroy(panel);
        Tick();
    }
}

TEST_F(AnimatorTest, RelativeCurvesMoveFromThePlaceAndARestartDoesNotDrift) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({100, 50});
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip slide{"SlideIn", 0.5f};
    // The last flag makes the curve an offset from where the object stands: 100 - 600 = -500 at
    // the start, 100 - 300 = -200 after 0.25 s and 100 + 0 at the end.
    slide.curves = {{AnimatedProperty::AnchoredPositionX, AnimationCurve::Linear(0, -600, 0.5f, 0), "", true}};
    controller->AddClip(slide).MapTrigger("SlideIn", "SlideIn");
    animator->runtimeAnimatorController = controller;
    animator->SetTrigger("SlideIn");
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -500);
    Tick(30);  // half-way
    EXPECT_NEAR(rect->anchoredPosition().x, -200, 1);
    // Measured from the current -200, a restart would begin at -800, so the place from before the
    // clip has to be remembered.
    animator->SetTrigger("SlideIn");  // restarted mid-way: still from 600 px left of the place
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -500);
    Tick(120);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 50);
}

TEST_F(AnimatorTest, AnActiveCurveHidesAtItsKeyAndReenablingPutsDrivenValuesBack) {
    SceneObject* icon = Make("Icon", &object->transform());
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip hide{"Hide", 0.4f};
    // Two keys at 0.3 s, first 1 and then 0, make a step instead of a slope. The scale reaches 0
    // at the same moment and holds it for the clip's last 0.1 s.
    hide.curves = {{AnimatedProperty::Active, AnimationCurve({{0, 1}, {0.3f, 1}, {0.3f, 0}}), "Icon"},
                   {AnimatedProperty::Scale, AnimationCurve::Linear(0, 1, 0.3f, 0)}};
    controller->AddClip(hide).MapTrigger("Hide", "Hide");
    animator->runtimeAnimatorController = controller;
    animator->SetTrigger("Hide");
    Tick(30);  // 0.25 s
    EXPECT_TRUE(icon->activeSelf());
    Tick(12);  // 0.35 s
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 0);
    // Off and on again: the look before the clip, and a clip without events is not replayed.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 1);
    // 0.5 s is longer than the 0.4 s clip, so a replay would have hidden the icon again by now.
    Tick(60);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(AnimatorTest, ATriggerDuringAClipThatWaitsForItsEndStartsWhenItEnds) {
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip drink{"Drink", 1.0f, false, {{0.5f, "Opened"}}};
    // With this flag a trigger no longer cuts the clip short; it stays pending and is taken up
    // once the clip has ended.
    drink.waitsForEnd = true;
    controller->AddClip(drink).AddClip({"Spin", 0.5f, true, {{0.25f, "Tick"}}});
    controller->MapTrigger("Drink", "Drink").MapTrigger("Spin", "Spin");
    animator->runtimeAnimatorController = controller;
    animator->SetTrigger("Drink");
    Tick(1, 0.1f);
    animator->SetTrigger("Spin");  // a tap early in the drink
    EXPECT_TRUE(animator->IsInState("Drink"));
    Tick(10, 0.1f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Opened"}));  // the drink's own event is heard
    Tick(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Spin"));
}

TEST_F(AnimatorTest, AnIdleAnimatorWakesForAClipOrATriggerItCouldNotPlayYet) {
    // Nothing plays: frames pass without a clip.
    Tick(3, 0.1f);
    EXPECT_EQ(animator->GetCurrentClip(), nullptr);
    // A trigger set while no controller can play it waits; the controller given later plays it.
    auto controller = animator->runtimeAnimatorController;
    animator->runtimeAnimatorController = nullptr;
    animator->SetTrigger("Spin");
    Tick(2, 0.1f);
    EXPECT_EQ(animator->GetCurrentClip(), nullptr);
    animator->runtimeAnimatorController = controller;
    Tick(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Spin"));
    // Whether or not the waking frame counts, the clip stands at 0.3 or 0.4 s: past Tick at 0.25
    // and before the next one at 0.75.
    Tick(3, 0.1f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tick"}));
}

TEST_F(AnimatorTest, AnEndedClipStandsStillUntilAnotherStartsOrALateEventIsReached) {
    // Ended: frames go by without a change; a trigger plays the clip again from its start.
    animator->SetTrigger("Open");
    Tick(15, 0.1f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin", "Opened", "End"}));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
    Tick(5, 0.1f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
    animator->SetTrigger("Open");
    Tick(6, 0.1f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Begin", "Opened", "End", "Begin", "Opened"}));
    // An event placed after the end is still heard on the first frame long enough to reach it.
    auto controller = std::make_shared<AnimatorController>();
    controller->AddClip({"Late", 0.5f, false, {{0.7f, "End"}}});
    animator->runtimeAnimatorController = controller;
    fired.clear();
    animator->Play("Late");
    // Ten short frames do not add up, since the clip is held at its end: 0.5 + 0.1 = 0.6 falls
    // short of 0.7. One frame of 0.3 s gives 0.8 and reaches the event.
    Tick(10, 0.1f);
    EXPECT_TRUE(fired.empty());
    Tick(1, 0.3f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"End"}));
}

}  // namespace
