/*
 * Photographs levels in a series, plays haptic test patterns and measures frame rate for a hidden
 * version panel. The screenshot series and the frame figures live in static members, so they
 * outlast the component that wrote them: a fresh LevelScreenShots reads the running flag in Start
 * and takes the next picture. The panel's data flows from Update, which counts frames between
 * StartFpsCount and StopFpsCount, into the figures that VersionText prints once enough clicks have
 * come in.
 */
#include "ui/DebugTools.h"

#include <cstdio>

#include "foundation/Vibration.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

bool LevelScreenShots::takingScreenShots = false;
int LevelScreenShots::taken = 0;

int SecretMenu::settingsVersion = 1;
float SecretMenu::lastRunFps = 0;
int SecretMenu::criticalFPSCount = 0;
float SecretMenu::frameCount = 0;
float SecretMenu::time = 0;
bool SecretMenu::inRun = false;
bool SecretMenu::fpsCounterEnabled = false;
engine::Ref<SecretMenu> SecretMenu::instance;

namespace {
// Registers at static initialisation a function that puts the statics back to the values defined
// above. A new static, or a changed starting value, has to be entered in both places or the two
// will disagree.
const bool registered = engine::ProcessState::Register([] {
    LevelScreenShots::takingScreenShots = false;
    LevelScreenShots::taken = 0;
    SecretMenu::settingsVersion = 1;
    SecretMenu::lastRunFps = 0;
    SecretMenu::criticalFPSCount = 0;
    SecretMenu::frameCount = 0;
    SecretMenu::time = 0;
    SecretMenu::inRun = false;
    SecretMenu::fpsCounterEnabled = false;
    SecretMenu::instance = {};
});

std::string Fixed(float value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}
}  // namespace

// ---- level screenshot series ----

void LevelScreenShots::Start() {
    if (takingScreenShots) StartCoroutine(ContinueSeries());
}

// Yields once before the picture, so it is taken when the coroutine resumes and not inside Start.
engine::Sequence LevelScreenShots::ContinueSeries() {
    co_yield nullptr;
    TakeScreenShot();
}

void LevelScreenShots::StartMakingScreenShots() {
    takingScreenShots = true;
    TakeScreenShot();
}

// The listeners of nameGather must run first, because the name they leave in stageName becomes
// both the label's text and the file name.
void LevelScreenShots::TakeScreenShot() {
    nameGather.Invoke(0);
    levelName = nameGather.stageName;

    engine::Camera* camera = engine::Camera::main();
    if (camera) {
        engine::Transform& view = camera->transform();
        if (!(screenShotCameraPosition == engine::Vector3::zero())) view.SetPosition(screenShotCameraPosition);
        if (!(screenShotCameraRotation == engine::Vector3::zero())) view.SetEulerAngles(screenShotCameraRotation);
        if (!screenShotText.empty() && engine::Templates::Exists(screenShotText)) {
            // The label is made a child of the camera, so its local position is an offset in the
            // camera's view and holds wherever the camera was just placed.
            if (engine::SceneObject* label = engine::Templates::Instantiate(screenShotText, &view)) {
                label->transform().SetLocalPosition(screenShotTextPosition);
                if (auto* text = label->GetComponentInChildren<engine::Text>()) text->text = levelName;
            }
        }
    }

    Quorvel::Console::TakeScreenShot(levelName + ".png", Quorvel::Console::GetScreenShotWidth(screenShotResolution),
                                     Quorvel::Console::GetScreenShotHeight(screenShotResolution), camera, nullptr);
    // With screenShotCount 3 and taken starting at 0, the first two pictures raise screenShotTaken
    // and leave the flag set for the next Start; the third makes taken 3 and ends the series. The
    // count is checked after the picture, so a count of 0 still yields one.
    ++taken;
    if (taken < screenShotCount)
        screenShotTaken.Invoke();
    else
        takingScreenShots = false;
}

// ---- vibration test ----

void VibrationTest::VibrationBasic() { Vibration::Vibrate(); }
void VibrationTest::VibrationSelect() { Vibration::Vibrate(HapticTypes::Selection, false); }
void VibrationTest::VibrationSuccess() { Vibration::Vibrate(HapticTypes::Success, false); }
void VibrationTest::VibrationWarning() { Vibration::Vibrate(HapticTypes::Warning, false); }
void VibrationTest::VibrationFailure() { Vibration::Vibrate(HapticTypes::Failure, false); }
void VibrationTest::VibrationLight() { Vibration::Vibrate(HapticTypes::LightImpact, false); }
void VibrationTest::VibrationMedium() { Vibration::Vibrate(HapticTypes::MediumImpact, false); }
void VibrationTest::VibrationHard() { Vibration::Vibrate(HapticTypes::HeavyImpact, false); }

void VibrationTest::VibrationSharpnessCurve() {
    Vibration::ContinuousHpaticWithCurve(CURVE_DURATION, intensityCurve, FIXED_CURVE_VALUE, *this,
                                         CURVE_UPDATE_INTERVAL, true);
}

void VibrationTest::VibrationIntensityCurve() {
    Vibration::ContinuousHpaticWithCurve(CURVE_DURATION, FIXED_CURVE_VALUE, sharpnessCurve, *this,
                                         CURVE_UPDATE_INTERVAL, true);
}

void VibrationTest::VibrationCombinedCurve() {
    Vibration::ContinuousHpaticWithCurve(CURVE_DURATION, intensityCurve, sharpnessCurve, *this, CURVE_UPDATE_INTERVAL,
                                         true);
}

void VibrationTest::VibrationTransient() {
    // Draws the two values a transient would use; there is no transient haptic to play them on.
    (void)engine::Random::value();
    (void)engine::Random::value();
}

// ---- hidden version panel ----

void SecretMenu::Awake() {
    instance = this;
    // The counter's visibility comes from the static flag, so a new panel object keeps the last
    // choice made.
    if (engine::SceneObject* counter = fpsObject.Get()) counter->SetActive(fpsCounterEnabled);
}

void SecretMenu::Click() {
    if (SecretMenu* menu = instance.Get()) menu->SecretButtonClick();
}

void SecretMenu::SecretButtonClick() {
    // The test precedes the increment: with clicksNeeded at 10, clicks one to eleven are only
    // counted and the twelfth opens the panel. The count is not cleared here, so each later click
    // shows the panel again and refreshes its text.
    if (clickCount <= clicksNeeded) {
        ++clickCount;
        return;
    }
    if (engine::SceneObject* panel = secretMenu.Get()) panel->SetActive(true);
    if (engine::Text* text = versionText.Get()) text->text = VersionText();
}

std::string SecretMenu::VersionText() const {
    return "Version:\nDate: " + versionInfo.buildDate + " " + versionInfo.buildTime +
           "\nBuild device:" + versionInfo.buildDevice + "\nBuild number:" + versionInfo.buildCount +
           "\nSettings version: " + std::to_string(settingsVersion) + "\nLast run fps: " + Fixed(lastRunFps, 2) +
           "\nLast run critical fps: " + std::to_string(criticalFPSCount);
}

void SecretMenu::ToggleFpsCounter() {
    fpsCounterEnabled = !fpsCounterEnabled;
    if (engine::SceneObject* counter = fpsObject.Get()) counter->SetActive(fpsCounterEnabled);
}

void SecretMenu::StartFpsCount() {
    inRun = true;
    lastRunFps = 0;
    criticalFPSCount = 0;
}

void SecretMenu::StopFpsCount() {
    inRun = false;
    // The average is frames over scaled seconds, for example 300 frames in 5 seconds give 60. When
    // no time has been gathered the result is 0 instead of a division by zero.
    lastRunFps = time > 0 ? frameCount / time : 0;
}

void SecretMenu::Update() {
    // Moves the smoothed frame time a tenth of the way to the newest one, so a single slow frame
    // barely shifts the reading: from 0.02, a frame of 0.03 gives 0.021, or about 47.6 fps.
    // Unscaled time keeps slow motion or a pause from distorting it.
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    const float fps = deltaTime > 0 ? 1 / deltaTime : 0;
    if (inRun) {
        frameCount += 1;
        time += engine::Time::deltaTime();
        // Compares the smoothed rate, not the raw frame, with the threshold, so one long hitch can
        // count over several frames.
        if (fps < criticalFpsTreshold) ++criticalFPSCount;
    }
    engine::Text* label = fpsCount.Get();
    engine::SceneObject* counter = fpsObject.Get();
    // Only the label depends on the counter being shown; the measuring above goes on while it is
    // hidden.
    if (label && counter && counter->activeSelf()) label->text = Fixed(fps, 1);
}
