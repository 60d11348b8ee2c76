#pragma once
// The scripted player behind `pelmora --autoplay N`: it plays customer visits the way a person
// does, only through the pointer. Every frame it looks at what the screen shows (the buttons a
// finger could press on the open pages, the blendable hanging over the blade and the band on it)
// and queues presses, moves and releases on the engine's input. It never calls the game to make
// anything happen; its own generator, seeded from --seed, makes its choices.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Object.h"

class GameLogic;
class SelectUIElement;

namespace engine {
class Selectable;
class SceneObject;
}  // namespace engine

namespace app::autoplay {

/// What the player was asked to do.
struct AutoplaySettings {
    int visits = 1;            ///< visits to play before the run ends
    double failShare = 0.1;    ///< share of blends held into the finger on purpose
    std::uint32_t seed = 1;    ///< seed of the player's own generator
    std::string saveFile;      ///< the save whose money balance the visit lines report
};

/// The player's own generator (xorshift64*), so its choices never disturb the game's.
class PlayerRandom {
public:
    /// Starts the sequence for a seed.
    explicit PlayerRandom(std::uint64_t seed);
    /// A value in [0, 1).
    double Value();
    /// A whole number in [lo, hi).
    int Range(int lo, int hi);

private:
    std::uint64_t state_;
};

/// A button a finger can press now: active, interactable, and the top-most control at `point`.
struct Pressable {
    engine::Ref<engine::Selectable> control;  ///< the control
    std::string name;                          ///< its object's name
    std::string screen;                        ///< the object name of the page it sits on ("" for none)
    engine::Vector2 point;                     ///< screen point where a press reaches it
    int price = -1;                            ///< the price it shows; -1 when none
};

/// Whether a choice on offer is what the order card asks for now: the blendable at the position
/// being blended (rotten only where Frank's order shows it rotten), the order's glass, cocktail
/// effect or decoration. Reads the game without changing it (exposed for tests).
bool WantedByTheOrder(const SelectUIElement& choice, const GameLogic& logic);

/// Plays visits through the engine's input; the runner calls AfterFrame once per frame.
class AutoPlayer {
public:
    /// How the run stands after a frame.
    enum class Status { Playing, Done, Stuck };

    /// A player that writes visit lines to `out` and the stuck line to `err`.
    AutoPlayer(AutoplaySettings settings, std::ostream& out, std::ostream& err);

    /// Makes the player the engine's input driver.
    void Install();
    /// Looks at the frame just run and queues the next input; `frameDelta` is the game time the
    /// frame took. Returns Done once the asked-for visits are reported, Stuck (after printing the
    /// stuck line) when nothing moved for STUCK_SECONDS.
    Status AfterFrame(float frameDelta);

    /// Visits reported so far.
    int visits() const { return visits_; }
    /// Visits that ended with a served drink.
    int completed() const { return completed_; }
    /// Visits that ended in a game over.
    int failed() const { return failed_; }
    /// The saved money balance after the last visit (or at the start).
    double money() const { return money_; }
    /// Served visits that got each grade, Yuck to Perfect.
    const std::array<int, 5>& grades() const { return grades_; }
    /// The end-line addition: ", visits V, completed C, failed F, money M, grades Yuck Y Bad B Good G
    /// Great R Perfect P".
    std::string Summary() const;

    /// Game time without a new state, screen, blended blendable or visit after which the run counts
    /// as stuck.
    static constexpr float STUCK_SECONDS = 60.0f;

    /// Every button a finger could press now (exposed for tests).
    static std::vector<Pressable> FindPressables();
    /// Money as the visit lines print it: whole amounts without decimals, else two.
    static std::string FormatMoney(double amount);

private:
    struct Visit {
        int level = 0;
        bool levelSeen = false;
        bool gameOver = false;
        bool rated = false;
        std::string grade;
        int gradeIndex = 0;  // the grade as its place in Yuck .. Perfect
        int stars = 0;
        double spent = 0;
        int advertSpins = 0;  // mega-wheel spins asked for this visit
    };

    void ObserveVisit(GameLogic& logic);
    void EndVisit();
    double SavedMoney() const;
    bool TrackProgress(GameLogic* logic, float frameDelta);
    void Decide(GameLogic& logic);
    bool HandleBlending(GameLogic& logic);
    bool ReadyToBlend(GameLogic& logic, const std::vector<Pressable>& buttons) const;
    const Pressable* Choose(const std::vector<Pressable>& buttons, GameLogic& logic);
    void PressButton(const Pressable& button);
    std::string OpenScreens() const;
    static std::string PressableNames();
    static bool FreeSpot(engine::Vector2& spot);

    AutoplaySettings settings_;
    std::ostream& out_;
    std::ostream& err_;
    std::shared_ptr<engine::ScriptedInput> input_;
    PlayerRandom random_;

    engine::Ref<GameLogic> logic_;
    bool sceneSeen_ = false;
    Visit visit_;
    int visits_ = 0;
    int completed_ = 0;
    int failed_ = 0;
    std::array<int, 5> grades_{};
    double money_ = 0;

    // Stuck watch: what was seen last, and for how long nothing changed.
    std::string lastSignature_;
    float quietTime_ = 0;
    std::string lastTried_;
    // Presses that changed nothing yet: the player tries other buttons after a few of them.
    std::string sceneKey_;
    std::map<std::string, int> fruitlessPresses_;
    bool sloppy_ = false;  // this choice is made without regard to the order

    // Pacing and the blend in hand.
    float waitTime_ = 0;
    bool holding_ = false;
    bool holdIntoFinger_ = false;
    float holdTime_ = 0;
    int blendedAtPress_ = 0;
    int aimDecoration_ = -1;  // -1 undecided, 1 waits for the perfect zone, 0 presses at once
};

}  // namespace app::autoplay
