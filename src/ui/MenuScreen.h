#pragma once
// The base of every full-screen page of the UI, and the registry of the pages of the scene.
//
// A page opens (activates, becomes interactable, plays its sound and its "Open" animation or its
// authored open sequence) and closes (the reverse, deactivating after its close animation has run
// for `closeDuration` of real time). Pages form a chain: each page remembers the page it was
// opened over (`previousMenu`), which it closes on open and reopens on Back.
//
// The registry and the chain are static, so they outlive the reload of the game scene after every
// level. They hold weak handles: a page of an unloaded scene reads as absent everywhere.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/AnimationSequence.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"

class MenuScreen : public engine::Component {
public:
    // ---- per-page data (set when the scene is built) ----
    bool autoOpen = false;                             // open when the scene begins; stays active at registry build
    engine::Ref<engine::Text> title;                   // title label; the base leaves it alone
    engine::Ref<engine::Text> description;             // description label; the base leaves it alone
    engine::Ref<engine::Selectable> defaultSelectable; // gets the selection when the page opens
    engine::Ref<MenuScreen> previousMenu;              // the page this one was opened over
    bool closePreviousMenu = true;                     // close previousMenu on open (static open: every other page)
    bool autoOrder = true;                             // take part in the current-page chain
    engine::Ref<engine::Animator> animator;            // gets "Open"/"Close"; taken from the own object when unset
    bool resetAlphaOnOpen = true;                      // alpha 0 on open, so the open animation brings the page in
    float closeDuration = 0.24f;                       // real seconds a triggered close runs before deactivation
    engine::SequenceSlot closeSequenceCoroutine{*this};  // running authored close sequence
    engine::SequenceSlot openSequenceCoroutine{*this};   // running authored open sequence
    bool useAnimationSequence = false;                 // animate with the authored sequences instead of the animator
    AnimationSequence openSequence;                    // authored open animation
    AnimationSequence closeSequence;                   // authored close animation
    std::shared_ptr<engine::AudioClip> openSound;      // played on open
    std::shared_ptr<engine::AudioClip> closeSound;     // played on close
    bool open = false;                                 // the page is open
    engine::Ref<engine::CanvasGroup> canvasGroup;      // alpha and interactable flag of the whole page

    // ---- the registry and the chain, shared by every page for the whole run ----
    static const int OPEN_TRIGGER;
    static const int CLOSE_TRIGGER;
    static engine::Ref<MenuScreen> activeScreen;        // the page opened last; cleared by any close
    static engine::Ref<MenuScreen> currentMenu;         // head of the chain
    static std::vector<engine::Ref<MenuScreen>> screens;  // every page under the UI root, hierarchy order

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;

    // ---- instance operations ----
    virtual void Confirm() {}
    virtual void Cancel() {}
    void SetCurrent();
    virtual void SetCurrent(const std::string& menuName);
    virtual void SetCurrent(MenuScreen* targetMenu);
    virtual void Open(bool useAnimation, bool setPreviousMenu);
    virtual void Close(bool useAnimation);
    virtual void Back(bool waitForAnimation);
    // Closes the current page, waits its close duration in real time, then opens this page.
    // The caller starts it on a host that stays active meanwhile.
    engine::Sequence OpenAfterClosedPrevious(bool useAnimation, bool setPreviousMenu);
    // Waits `delay` (or closeDuration when 0) of real time unless reopened, then leaves the
    // object active exactly when the page is open.
    engine::Sequence ClosingCoroutine(float delay);
    void TurnOffScreen(float delay);
    void FindComponents();

    // ---- the registry ----
    static void SetupMenuScreens(engine::Transform& menuParent);
    // The first registered page of type T, or null when the scene has none.
    template <class T>
    static T* FindMenuScreen();
    // The first registered page of type T, for pages every game scene has: throws
    // std::runtime_error when none is registered, so callers need no null check.
    template <class T>
    static T* GetMenuScreen();
    static MenuScreen* GetByName(const std::string& targetName);
    static MenuScreen* Open(MenuScreen* targetMenu, bool useAnimation);
    static MenuScreen* Open(const std::string& targetMenuName, bool useAnimation);
    // Keeps a literal name from binding to Open(bool, bool).
    static MenuScreen* Open(const char* targetMenuName, bool useAnimation) {
        return Open(std::string(targetMenuName), useAnimation);
    }
    static void OpenPrevious();
    static void Close(const std::string& targetMenuName, bool whipeCurrentMenu, bool useAnimation);
    static void Close(MenuScreen* targetMenu, bool whipeCurrentMenu, bool useAnimation);
    static void CloseAll(bool whipeCurrentMenu, bool useAnimation);
    static void TestWhipeCurrentMenu(bool whipeCurrentMenu);
    static bool IsOpen(const std::string& targetMenuName);
    static bool IsRegistered(const MenuScreen* screen);
    // Forgets the registry and the chain (tests start each case from a fresh process state).
    static void ResetStatics();

private:
    engine::SequenceSlot closingCoroutine{*this};
    bool reportedMissingCanvasGroup = false;
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
};

template <class T>
T* MenuScreen::FindMenuScreen() {
    for (const auto& ref : screens)
        if (auto* screen = dynamic_cast<T*>(ref.Get())) return screen;
    return nullptr;
}

template <class T>
T* MenuScreen::GetMenuScreen() {
    if (T* screen = FindMenuScreen<T>()) return screen;
    throw std::runtime_error("No menu screen of the requested type is registered");
}
