/*
 * Opens, closes and looks up UI pages, and keeps the chain that Back walks. The static calls pick
 * a page, close others where needed and hand over to the virtual instance methods, which work on
 * one page. Opening a chained page moves currentMenu to it, while the instance Close leaves
 * currentMenu alone, so the head of the chain can be a closed page. SetupMenuScreens has to run
 * first, because name lookup and the static Open and Close act on registered pages.
 */
#include "ui/MenuScreen.h"

#include <algorithm>

#include "foundation/Audio.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/Time.h"
#include "ui/Console.h"

const int MenuScreen::OPEN_TRIGGER = engine::Animator::StringToHash("Open");
const int MenuScreen::CLOSE_TRIGGER = engine::Animator::StringToHash("Close");
engine::Ref<MenuScreen> MenuScreen::activeScreen;
engine::Ref<MenuScreen> MenuScreen::currentMenu;
std::vector<engine::Ref<MenuScreen>> MenuScreen::screens;

void MenuScreen::Awake() {
    FindComponents();
    if (!canvasGroup && !reportedMissingCanvasGroup) {
        // Reported once: the page still opens and closes, it just has nothing to fade or lock.
        reportedMissingCanvasGroup = true;
        engine::Debug::LogWarning("Menu screen " + gameObject().name + " has no canvas group");
    }
}

void MenuScreen::Start() {
    if (autoOpen) Open(true, true);
}

void MenuScreen::SetCurrent() { activeScreen = this; }
void MenuScreen::SetCurrent(const std::string& menuName) { activeScreen = GetByName(menuName); }
void MenuScreen::SetCurrent(MenuScreen* targetMenu) { activeScreen = targetMenu; }

void MenuScreen::FindComponents() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void MenuScreen::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip) Audio::PlayClip(clip, nullptr, 1.0f, 1.0f, false);
}

void MenuScreen::Open(bool useAnimation, bool setPreviousMenu) {
    if (open) return;

    gameObject().SetActive(true);
    if (canvasGroup) canvasGroup->interactable = true;
    // A ClosingCoroutine from an earlier close may still be waiting; it sees this flag, ends its
    // wait and leaves the object active.
    open = true;
    activeScreen = this;

    if (defaultSelectable) defaultSelectable->Select();
    PlaySound(openSound);

    FindComponents();
    if (canvasGroup && resetAlphaOnOpen) canvasGroup->SetAlpha(0.0f);

    if (useAnimation) {
        if (useAnimationSequence) {
            closeSequenceCoroutine.Stop();
            openSequenceCoroutine.Run(openSequence.StartAnimation());
        } else if (animator) {
            animator->SetTrigger(OPEN_TRIGGER);
        }
    }

    if (autoOrder) {
        // A page reopened while it still heads the chain keeps the page it was opened over;
        // pointing at itself would make it close itself right below.
        if (setPreviousMenu && currentMenu.Get() != this) previousMenu = currentMenu;
        currentMenu = this;
    }

    // With page A as head, opening B with setPreviousMenu makes A its previousMenu and B the head,
    // and A is closed here. With that argument false, the stored link is used unchanged.
    if (closePreviousMenu && previousMenu && previousMenu.Get() != this) previousMenu->Close(true);
}

void MenuScreen::Close(bool useAnimation) {
    if (!open || !gameObject().activeInHierarchy()) return;

    // An earlier timer, from TurnOffScreen or from a close followed by a reopen, must not
    // deactivate the page in the middle of this close.
    closingCoroutine.Stop();
    if (canvasGroup) canvasGroup->interactable = false;
    open = false;
    activeScreen = nullptr;
    PlaySound(closeSound);

    if (useAnimation && useAnimationSequence) {
        openSequenceCoroutine.Stop();
        closeSequenceCoroutine.Run(closeSequence.StartAnimation());
        return;
    }
    if (useAnimation && animator) {
        animator->SetTrigger(CLOSE_TRIGGER);
        closingCoroutine.Run(ClosingCoroutine(0.0f));
        return;
    }
    gameObject().SetActive(false);
}

engine::Sequence MenuScreen::ClosingCoroutine(float delay) {
    const float wait = delay == 0.0f ? closeDuration : delay;
    float t = 0.0f;
    // The wait ends on the first step that reaches it: with 0.24 and frames of 0.1 s, t goes 0.1,
    // 0.2, 0.3 and the loop stops after three.
    while (t < wait && !open) {
        t += engine::Time::unscaledDeltaTime();
        co_yield nullptr;
    }
    gameObject().SetActive(open);
}

void MenuScreen::TurnOffScreen(float delay) {
    closingCoroutine.Run(ClosingCoroutine(delay));
}

void MenuScreen::Back(bool waitForAnimation) {
    Close(true);
    MenuScreen* previous = previousMenu.Get();
    if (!previous) return;
    if (!waitForAnimation) {
        // setPreviousMenu is false so that the reopened page keeps its own link. If B was opened
        // over A, passing true would make B the previousMenu of A, and the next Back would return
        // to B instead of going further up.
        previous->Open(true, false);
        return;
    }
    if (Quorvel::Console* console = Quorvel::Console::instance.Get();
        console && console->gameObject().activeInHierarchy()) {
        // Started on the console because this page is deactivated at the end of its close. When
        // this page is the head, it is already closed, so the Close inside returns at once and
        // only its closeDuration is waited.
        console->StartCoroutine(previous->OpenAfterClosedPrevious(true, false));
        return;
    }
    // The UI is always built with the developer console; a scene made without it has no host that
    // outlives the pages, so reopen at once.
    engine::Debug::LogWarning("No console to wait on; opening " + previous->gameObject().name + " at once");
    previous->Open(true, false);
}

engine::Sequence MenuScreen::OpenAfterClosedPrevious(bool useAnimation, bool setPreviousMenu) {
    engine::Ref<MenuScreen> self(this);
    if (MenuScreen* current = currentMenu.Get()) {
        const float wait = current->closeDuration;
        current->Close(true);
        co_yield engine::WaitForSecondsRealtime{wait};
    }
    // The host may outlive this page (a scene reload while waiting): then there is nothing to open.
    if (MenuScreen* screen = self.Get()) screen->Open(useAnimation, setPreviousMenu);
}

// ---------------------------------------------------------------- the registry

void MenuScreen::SetupMenuScreens(engine::Transform& menuParent) {
    // Emptied first, so a second call for a new scene leaves neither dead handles nor duplicates.
    screens.clear();
    for (MenuScreen* screen : menuParent.gameObject().GetComponentsInChildren<MenuScreen>(true))
        screens.emplace_back(screen);
    // Pages marked autoOpen stay active so that their Start can open them. For the others only the
    // object is switched off; the open flag is not touched.
    for (const auto& ref : screens)
        if (MenuScreen* screen = ref.Get(); screen && !screen->autoOpen) screen->gameObject().SetActive(false);
}

bool MenuScreen::IsRegistered(const MenuScreen* screen) {
    // Without this check a null argument would match a handle whose page is gone, since that
    // handle also yields null.
    if (!screen) return false;
    return std::any_of(screens.begin(), screens.end(), [screen](const auto& ref) { return ref.Get() == screen; });
}

MenuScreen* MenuScreen::GetByName(const std::string& targetName) {
    for (const auto& ref : screens)
        if (MenuScreen* screen = ref.Get(); screen && screen->gameObject().name == targetName) return screen;
    return nullptr;
}

MenuScreen* MenuScreen::Open(MenuScreen* targetMenu, bool useAnimation) {
    // The head is refused even when it is closed; clearing currentMenu or opening another chained
    // page lifts that.
    if (targetMenu == currentMenu.Get()) return nullptr;
    if (!targetMenu) return nullptr;
    if (targetMenu->closePreviousMenu) {
        for (const auto& ref : screens)
            if (MenuScreen* screen = ref.Get(); screen && screen != targetMenu && screen->open) screen->Close(true);
    }
    if (IsRegistered(targetMenu)) targetMenu->Open(useAnimation, true);
    return targetMenu;
}

MenuScreen* MenuScreen::Open(const std::string& targetMenuName, bool useAnimation) {
    if (MenuScreen* screen = GetByName(targetMenuName)) return Open(screen, useAnimation);
    engine::Debug::LogError("Can't find menu screen " + targetMenuName);
    return nullptr;
}

void MenuScreen::OpenPrevious() {
    if (MenuScreen* current = currentMenu.Get()) current->Back(false);
}

void MenuScreen::TestWhipeCurrentMenu(bool whipeCurrentMenu) {
    // A head that has a previous page is dropped whatever the argument; the argument decides only
    // for a head without one.
    if (MenuScreen* current = currentMenu.Get(); current && current->previousMenu) currentMenu = nullptr;
    if (whipeCurrentMenu) currentMenu = nullptr;
}

void MenuScreen::Close(const std::string& targetMenuName, bool whipeCurrentMenu, bool useAnimation) {
    TestWhipeCurrentMenu(whipeCurrentMenu);
    if (MenuScreen* screen = GetByName(targetMenuName)) screen->Close(useAnimation);
}

void MenuScreen::Close(MenuScreen* targetMenu, bool whipeCurrentMenu, bool useAnimation) {
    TestWhipeCurrentMenu(whipeCurrentMenu);
    if (IsRegistered(targetMenu)) targetMenu->Close(useAnimation);
}

void MenuScreen::CloseAll(bool whipeCurrentMenu, bool useAnimation) {
    TestWhipeCurrentMenu(whipeCurrentMenu);
    for (const auto& ref : screens)
        if (MenuScreen* screen = ref.Get()) screen->Close(useAnimation);
}

bool MenuScreen::IsOpen(const std::string& targetMenuName) {
    if (MenuScreen* screen = GetByName(targetMenuName)) return screen->open;
    engine::Debug::LogWarning("Can't find menu screen " + targetMenuName);
    return false;
}

void MenuScreen::ResetStatics() {
    activeScreen = nullptr;
    currentMenu = nullptr;
    screens.clear();
}

namespace {
// Nothing reads the constant: its initialiser exists to register ResetStatics during static
// initialisation.
[[maybe_unused]] const bool STATE_REGISTERED = engine::ProcessState::Register(&MenuScreen::ResetStatics);
}  // namespace
