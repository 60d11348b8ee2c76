#pragma once
// Switches on a random subset of its objects (customer heads and props, menu backgrounds).

#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

class ObjectRandomizer : public engine::Component {
public:
    enum class RandomizeOnType { Awake = 0, Start = 1, Manually = 2 };

    /// Draws from a stretch seeded with the game time instead of the shared sequence, which it
    /// leaves as it was.
    bool useSystemRandom = false;
    RandomizeOnType randomizeOn = RandomizeOnType::Awake;
    std::vector<engine::Ref<engine::SceneObject>> objects;
    /// How many objects to switch on (below 0 counts as 0).
    int activeObjectCount = 1;
    /// The indexes the last randomization switched on; none when it switched none on.
    std::optional<std::vector<int>> lastRandIndexes;
    /// Set by the first randomization.
    bool randomized = false;

    void Awake() override;
    void Start() override;

    /// Randomize(false, false) when `randOn` is this randomizer's trigger.
    void Randomize(RandomizeOnType randOn);
    /// Switches on `activeObjectCount` objects drawn at random and the others off. Does nothing
    /// when already randomized unless `forced`; with `dontRepeat` the previous indexes are left
    /// out (unless they were all of them).
    void Randomize(bool forced, bool dontRepeat);
    /// Switches every object off, then the one at `index` on (none for an index past the end).
    void EnableObjectByIndex(int index);

private:
    void SwitchAllOff();
};
