#pragma once
// Developer tools of the game scene: the level screenshot series, the vibration test panel and the
// hidden version panel with its frame-rate figures.

#include <string>

#include "foundation/MyIntEvent.h"
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/UI.h"
#include "ui/Console.h"

// Photographs levels one after another, each labelled with its stage name; the series runs on over
// scene reloads through its static counters.
class LevelScreenShots : public engine::Component {
public:
    int screenShotCount = 0;
    engine::Vector3 screenShotCameraPosition{};  // zero: the camera stays where it is
    engine::Vector3 screenShotCameraRotation{};  // Euler angles; zero: the camera keeps its turn
    engine::Vector3 screenShotTextPosition{};    // the label's place under the camera
    std::string screenShotText;                  // template of the label (a text on a world canvas)
    Quorvel::ScreenShotResolution screenShotResolution = Quorvel::ScreenShotResolution::IPhone6;
    std::string levelName = "Empty";
    MyIntEvent nameGather;            // listeners put the stage name in its stageName
    engine::Event<> screenShotTaken;  // raised after a picture while the series goes on

    static bool takingScreenShots;
    static int taken;

    void Start() override;
    void StartMakingScreenShots();
    void TakeScreenShot();

private:
    engine::Sequence ContinueSeries();
};

// One button per haptic pattern of the vibration facade.
class VibrationTest : public engine::Component {
public:
    engine::AnimationCurve intensityCurve;
    engine::AnimationCurve sharpnessCurve;

    static constexpr float CURVE_DURATION = 2;
    static constexpr float CURVE_UPDATE_INTERVAL = 0.1f;
    static constexpr float FIXED_CURVE_VALUE = 0.5f;

    void VibrationBasic();
    void VibrationSelect();
    void VibrationSuccess();
    void VibrationWarning();
    void VibrationFailure();
    void VibrationLight();
    void VibrationMedium();
    void VibrationHard();
    void VibrationSharpnessCurve();
    void VibrationIntensityCurve();
    void VibrationCombinedCurve();
    void VibrationTransient();
    void VibrationContinuous() {}
    void VibrationContinuousUpdate() {}
};

// Build information written by the build.
struct VersionInfo {
    std::string buildDate;
    std::string buildTime;
    std::string buildDevice;
    std::string buildCount;
};

// The hidden version panel: opened by clicking a hidden button more than clicksNeeded times; shows
// the build information and the frame-rate figures of the last measured run.
class SecretMenu : public engine::Component {
public:
    engine::Ref<engine::Text> versionText;
    int clickCount = 0;
    int clicksNeeded = 10;
    engine::Ref<engine::SceneObject> secretMenu;
    VersionInfo versionInfo;
    static int settingsVersion;
    static float lastRunFps;
    static int criticalFPSCount;
    float criticalFpsTreshold = 30;
    static float frameCount;
    static float time;
    static bool inRun;
    engine::Ref<engine::Text> fpsCount;
    engine::Ref<engine::SceneObject> fpsObject;
    float deltaTime = 0;
    static bool fpsCounterEnabled;
    static engine::Ref<SecretMenu> instance;

    void Awake() override;
    void Update() override;

    static void Click();
    void SecretButtonClick();
    void ToggleFpsCounter();
    static void StartFpsCount();
    static void StopFpsCount();
    // The panel's text for the current figures.
    std::string VersionText() const;
};
