// Open, close and back rules of the pages and their registry, frame by frame.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"
#include "ui/Console.h"
#include "ui/MenuScreen.h"

namespace {

using engine::LogLevel;

// Fixture of small page trees without the real game. The scene builder fills the map of pages,
// tests move the pages with short scripts, and the helpers turn the result into strings, so a
// whole end state compares in one line.
class MenuScreenTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Registering the builder instead of calling it once lets a test load "Menus" again and
        // get a fresh set of pages under the same names.
        engine::SceneManager::RegisterScene("Menus", [this] { Build(); });
        engine::SceneManager::LoadScene("Menus");
        Tick();
    }

    // A root with the pages A, B, C (C leaves the others open) and D (animated by a sequence).
    void Build() {
        engine::SceneObject* root = Make("UI");
        screens.clear();
        for (const char* name : {"A", "B", "C", "D"}) {
            engine::SceneObject* page = Make(name, &root->transform());
            page->AddComponent<engine::CanvasGroup>();
            page->AddComponent<engine::Animator>();
            MenuScreen* screen = page->AddComponent<MenuScreen>();
            screens[name] = screen;
        }
        screens["C"]->closePreviousMenu = false;
        screens["D"]->useAnimationSequence = true;
        // Setup runs after the four pages exist and their flags are set. It fills the registry
        // from the root and leaves the pages inactive until something opens them.
        MenuScreen::SetupMenuScreens(root->transform());
    }

    // A name that was not built throws here, so a typo in a script fails the test instead of
    // passing a null page on.
    MenuScreen* S(const std::string& name) { return screens.at(name); }

    // Runs a script: S:X static open, O:X open over the chain, o:X open keeping the previous page,
    // C:X close animated, c:X close at once, B:X back, P open previous, T:n tick n frames.
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::string step;
        while (in >> step) {
            // Skips the step letter and the colon: "T:40" gives "40" and "S:A" gives "A". A lone
            // "P" gives an empty argument, which its case does not read.
            const std::string arg = step.size() > 2 ? step.substr(2) : std::string();
            switch (step[0]) {
                case 'S': MenuScreen::Open(S(arg), true); break;
                case 'O': S(arg)->Open(true, true); break;
                case 'o': S(arg)->Open(true, false); break;
                case 'C': S(arg)->Close(true); break;
                case 'c': S(arg)->Close(false); break;
                case 'B': S(arg)->Back(false); break;
                case 'P': MenuScreen::OpenPrevious(); break;
                case 'T': Tick(std::stoi(arg)); break;
                // FAIL returns from Run only. The rest of the script is dropped, but the calling
                // test still goes on to its own checks.
                default: FAIL() << "bad step " << step;
            }
        }
    }

    // The map iterates in name order, so the string does not depend on the order of opening: A and
    // C open gives "AC" either way.
    std::string OpenSet() {
        std::string out;
        for (auto& [name, screen] : screens)
            if (screen->open) out += name;
        return out;
    }
    // Differs from OpenSet while a page is closing: its open flag is already false but its object
    // stays active until the close time has passed. In sequence mode it stays active after that
    // too.
    std::string ActiveSet() {
        std::string out;
        for (auto& [name, screen] : screens)
            if (screen->gameObject().activeSelf()) out += name;
        return out;
    }
    // A reference to a destroyed page tests false just like an empty one, so both read as "-".
    static std::string NameOf(const engine::Ref<MenuScreen>& ref) {
        return ref ? ref->gameObject().name : std::string("-");
    }

    // Raw pointers into the loaded scene. They hold only until the next load, when Build clears
    // and refills the map.
    std::map<std::string, MenuScreen*> screens;
};

struct ChainCase {
    const char* name;
    const char* script;
    const char* open;      // pages open at the end
    const char* active;    // pages whose object is active at the end
    const char* current;   // head of the chain ("-" for none)
    const char* previous;  // "X>Y": X's previous page is Y
};

// Every script ends with enough frames for running close animations (0.24 s) to finish.
const ChainCase CHAIN_CASES[] = {
    {"first page", "S:A T:40", "A", "A", "A", "A>-"},
    {"static open closes the other pages", "S:A S:B T:40", "B", "B", "B", "B>A"},
    {"back reopens the previous page", "S:A S:B P T:40", "A", "A", "A", "B>A"},
    {"back reopens a page over its own previous", "S:A S:B c:B S:C B:C T:40", "B", "B", "B", "B>A"},
    {"open of the current page changes nothing", "S:A S:A T:40", "A", "A", "A", "A>-"},
    {"static open of the closed current page does not reopen it", "S:A C:A S:A T:40", "", "", "A", "A>-"},
    {"a target that keeps the others open", "S:A S:C T:40", "AC", "AC", "C", "C>A"},
    {"reopened during its close stays active", "S:A S:B T:10 S:A T:40", "A", "A", "A", "A>B"},
    {"left closed, deactivated after its close time", "S:A C:A T:40", "", "", "A", "A>-"},
    {"closed at once without animation", "S:A c:A", "", "", "A", "A>-"},
    {"open keeping the previous closes that one", "S:A S:B c:B o:A o:B T:40", "B", "B", "B", "B>A"},
    {"reopening the current page never makes it its own previous", "S:A S:B C:B O:B T:40", "B", "B", "B", "B>A"},
    {"reopening the first page keeps it open", "S:A C:A O:A T:40", "A", "A", "A", "A>-"},
    {"sequence mode keeps a closed page active", "S:A S:D C:D T:40", "", "D", "D", "D>A"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChainCase. A failing case then prints its script instead of raw bytes.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.script; }

class MenuChainTest : public MenuScreenTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(MenuChainTest, EndsInExpectedState) {
    const ChainCase& c = GetParam();
    Run(c.script);
    EXPECT_EQ(OpenSet(), c.open);
    EXPECT_EQ(ActiveSet(), c.active);
    EXPECT_EQ(NameOf(MenuScreen::currentMenu), c.current);
    const std::string prev = c.previous;
    // Splits "B>A" into the page to ask, "B", and the expected name, "A". "A>-" expects no
    // previous page. This relies on page names of one letter.
    EXPECT_EQ(NameOf(S(prev.substr(0, 1))->previousMenu), prev.substr(2));
}

INSTANTIATE_TEST_SUITE_P(Chains, MenuChainTest, ::testing::ValuesIn(CHAIN_CASES),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique: "first page" becomes "first_page". Two case names that
                             // differ only in punctuation would clash.
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p) n += std::isalnum(*p) ? *p : '_';
                             return n;
                         });

// Also fixes what the lookups return: an unknown name gives null, and asking by type gives the
// first page that matches, here A.
TEST_F(MenuScreenTest, RegistryHidesPagesThatDoNotOpenThemselves) {
    EXPECT_EQ(MenuScreen::screens.size(), 4u);
    EXPECT_EQ(ActiveSet(), "");
    EXPECT_EQ(MenuScreen::GetByName("B"), S("B"));
    EXPECT_EQ(MenuScreen::GetByName("nothing"), nullptr);
    EXPECT_EQ(MenuScreen::GetMenuScreen<MenuScreen>(), S("A"));
}

TEST_F(MenuScreenTest, OpeningAnOpenPageTriggersNothing) {
    Run("S:A");
    engine::Animator* animator = S("A")->GetComponent<engine::Animator>();
    // The first open may already have recorded triggers, so the count is compared with this value
    // and not with zero.
    const auto triggers = animator->record().size();
    S("A")->Open(true, true);
    EXPECT_EQ(animator->record().size(), triggers);
    EXPECT_EQ(NameOf(S("A")->previousMenu), "-");
}

// Without the animation nothing raises the alpha, so the page is active and takes input while its
// group is still at 0. The empty animator record shows that no trigger was fired.
TEST_F(MenuScreenTest, OpenWithoutAnimationIsInteractableAtAlphaZero) {
    S("A")->Open(false, true);
    auto* group = S("A")->GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(S("A")->gameObject().activeSelf());
    EXPECT_TRUE(group->interactable);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(S("A")->GetComponent<engine::Animator>()->record().empty());
}

TEST_F(MenuScreenTest, CloseRunsOnRealTimeEvenWhenTheGameIsPaused) {
    Run("S:A C:A");
    engine::Time::SetTimeScale(0.0f);
    Tick(20);  // 0.167 s of real time: still closing
    EXPECT_TRUE(S("A")->gameObject().activeSelf());
    // 40 frames make 0.333 s, past the 0.24 s close time. With the time scale at zero, a close
    // that counted game time would never get there.
    Tick(20);
    EXPECT_FALSE(S("A")->gameObject().activeSelf());
    // The time scale is global, so it is put back before the test ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(MenuScreenTest, OpenAfterClosedPreviousWaitsTheCurrentPagesCloseTime) {
    Run("S:A");
    // Set apart from the usual 0.24 s so that waiting for the wrong page's close time would show:
    // B would then be open well before frame 59.
    S("A")->closeDuration = 0.5f;
    // The wait runs on an object of its own, because neither page is active throughout: A is
    // deactivated by its close and B is not yet open.
    engine::SceneObject* host = Make("host");
    auto* hostComponent = host->AddComponent<engine::Animator>();
    hostComponent->StartCoroutine(S("B")->OpenAfterClosedPrevious(true, true));
    // No frame has passed yet: the routine closes the current page as soon as it starts, and only
    // the opening of B waits.
    EXPECT_FALSE(S("A")->open);
    EXPECT_FALSE(S("B")->open);
    Tick(59);  // 0.49 s
    EXPECT_FALSE(S("B")->open);
    // 61 frames make 0.508 s, just past the 0.5 s set on A.
    Tick(2);
    EXPECT_TRUE(S("B")->open);
    EXPECT_EQ(NameOf(S("B")->previousMenu), "A");
}

// There is no tick between the start of the routine and the check, so the opening must happen
// before its first wait.
TEST_F(MenuScreenTest, OpenAfterClosedPreviousWithoutACurrentPageOpensAtOnce) {
    engine::SceneObject* host = Make("host");
    host->AddComponent<engine::Animator>()->StartCoroutine(S("B")->OpenAfterClosedPrevious(true, true));
    EXPECT_TRUE(S("B")->open);
}

TEST_F(MenuScreenTest, WaitingBackRunsOnTheConsoleAndFallsBackToAnImmediateOpen) {
    Run("S:A S:B");
    S("B")->Back(true);  // no console in this run: the previous page opens at once
    EXPECT_TRUE(S("A")->open);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "No console to wait on; opening A at once"));

    Quorvel::Console::instance = Make("Console")->AddComponent<Quorvel::Console>();
    Run("S:B");
    S("B")->Back(true);  // closes B, then waits B's close time before reopening A
    EXPECT_FALSE(S("A")->open);
    // 27 frames make 0.225 s, just short of the 0.24 s close time. The three after it bring the
    // total to 0.25 s.
    Tick(27);
    EXPECT_FALSE(S("A")->open);
    Tick(3);
    EXPECT_TRUE(S("A")->open);
    // The instance is static and the first half of this test depends on there being none, so it is
    // not left set.
    Quorvel::Console::instance = nullptr;
}

// Both lookups log the same text, so the level tells them apart: opening an unknown page is an
// error, asking whether it is open is only a warning.
TEST_F(MenuScreenTest, ByNameLookupsReportUnknownPages) {
    EXPECT_EQ(MenuScreen::Open("nothing", true), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Can't find menu screen nothing"));
    EXPECT_FALSE(MenuScreen::IsOpen("nothing"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Can't find menu screen nothing"));
    Run("S:A");
    EXPECT_TRUE(MenuScreen::IsOpen("A"));
}

TEST_F(MenuScreenTest, WipeRuleOfTheStaticCloses) {
    Run("S:A S:B");
    MenuScreen::Close("B", false, true);  // B has a previous page: the chain head is dropped
    EXPECT_EQ(NameOf(MenuScreen::currentMenu), "-");
    EXPECT_FALSE(S("B")->open);

    // The chain head was dropped above, so A opens without a previous page. Were B still the head,
    // it would become A's previous page and the next check would test another rule.
    Run("S:A");
    MenuScreen::CloseAll(false, false);  // A has no previous page and no wipe was asked
    EXPECT_EQ(NameOf(MenuScreen::currentMenu), "A");
    EXPECT_EQ(OpenSet(), "");
    // A is already closed here, so this shows that a wipe drops the chain head even when there is
    // no open page left to close.
    MenuScreen::Close(S("A"), true, true);
    EXPECT_EQ(NameOf(MenuScreen::currentMenu), "-");
}

TEST_F(MenuScreenTest, PagesOfAnUnloadedSceneCountAsAbsent) {
    Run("S:A S:B");
    // The second load runs Build again, so from here S() returns the new pages, not the ones the
    // script opened.
    engine::SceneManager::LoadScene("Menus");
    Tick();
    // The chain still names the old pages, which are gone.
    EXPECT_EQ(NameOf(MenuScreen::currentMenu), "-");
    // Four and not eight: the new scene's pages replace the old entries instead of being added to
    // them.
    EXPECT_EQ(MenuScreen::screens.size(), 4u);
    EXPECT_EQ(OpenSet(), "");
    // The first page opened in the new scene has no previous page and closes nothing.
    EXPECT_NE(MenuScreen::Open(S("B"), true), nullptr);
    EXPECT_EQ(NameOf(S("B")->previousMenu), "-");
    EXPECT_EQ(OpenSet(), "B");
    MenuScreen::OpenPrevious();  // back from B: nothing to reopen
    EXPECT_EQ(OpenSet(), "");
}

TEST(MenuScreenRegistry, AskingForAMissingPageTypeFails) {
    // Empties the static registry, so the result does not depend on pages registered by tests that
    // ran earlier.
    MenuScreen::ResetStatics();
    struct Other : MenuScreen {};
    EXPECT_THROW(MenuScreen::GetMenuScreen<Other>(), std::runtime_error);
}

// The counterpart of the throwing lookup: callers that can do without the page use this one and
// check for null.
TEST(MenuScreenRegistry, FindingAMissingPageTypeGivesNull) {
    MenuScreen::ResetStatics();
    struct Other : MenuScreen {};
    EXPECT_EQ(MenuScreen::FindMenuScreen<Other>(), nullptr);
}

class MissingGroupTest : public testsupport::EngineFixture {};

TEST_F(MissingGroupTest, PageWithoutCanvasGroupIsReportedOnceAndStillWorks) {
    MenuScreen::ResetStatics();
    engine::SceneObject* root = Make("UI");
    // The page gets neither a canvas group nor an animator. The missing group must give a warning,
    // and the missing animator makes the close immediate.
    engine::SceneObject* page = Make("Bare", &root->transform());
    MenuScreen* screen = page->AddComponent<MenuScreen>();
    MenuScreen::SetupMenuScreens(root->transform());
    screen->Open(true, true);
    ASSERT_TRUE(screen->open);
    EXPECT_TRUE(page->activeSelf());
    screen->Close(true);
    EXPECT_FALSE(page->activeSelf());  // no animator: closes at once
    // The second open gives the warning another chance to appear, and the count below must still
    // be one.
    screen->Open(true, true);
    EXPECT_EQ(log->Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Menu screen Bare has no canvas group"));
    MenuScreen::ResetStatics();
}

}  // namespace
