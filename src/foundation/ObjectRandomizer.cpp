/*
 * Picks random indexes and activates just those objects. The triggers all lead to Randomize(bool,
 * bool), which runs once unless forced and stores its picks in `lastRandIndexes`, so that a later
 * call can avoid them.
 */
#include "foundation/ObjectRandomizer.h"

#include <algorithm>
#include <cmath>

#include "foundation/RandomExt.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Time.h"

void ObjectRandomizer::Awake() {
    if (randomizeOn == RandomizeOnType::Awake) Randomize(false, false);
}

void ObjectRandomizer::Start() {
    if (randomizeOn == RandomizeOnType::Start) Randomize(false, false);
}

void ObjectRandomizer::Randomize(RandomizeOnType randOn) {
    if (randOn == randomizeOn) Randomize(false, false);
}

void ObjectRandomizer::SwitchAllOff() {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (engine::SceneObject* o = it->Get()) o->SetActive(false);
}

void ObjectRandomizer::Randomize(bool forced, bool dontRepeat) {
    if (randomized && !forced) return;
    randomized = true;

    engine::Random::State saved{};
    // The seed is the time in tenths of a second: 12.34 s gives 123.
    if (useSystemRandom) saved = RandomExt::InitState(engine::Mathf::RoundToInt(engine::Time::time() * 10));

    const int n = static_cast<int>(objects.size());
    const int count = std::max(0, activeObjectCount);
    std::optional<std::vector<int>> indexes;
    if (n > 0 && count > 0) {
        std::vector<int> list;
        for (int i = 0; i < n; ++i) list.push_back(i);
        // Skipped when the last draw took every object, as nothing would be left. Otherwise the
        // result can fall short of the count: with 5 objects and 3 used last time, only 2 are
        // switched on.
        if (dontRepeat && lastRandIndexes && static_cast<int>(lastRandIndexes->size()) < n)
            std::erase_if(list, [&](int i) {
                return std::find(lastRandIndexes->begin(), lastRandIndexes->end(), i) != lastRandIndexes->end();
            });
        // Removing surplus entries, rather than picking, keeps the indexes distinct and in
        // ascending order.
        while (static_cast<int>(list.size()) > count)
            list.erase(list.begin() + engine::Random::Range(0, static_cast<int>(list.size())));
        indexes = std::move(list);
    }
    lastRandIndexes = indexes;

    SwitchAllOff();
    if (indexes)
        for (auto it = indexes->rbegin(); it != indexes->rend(); ++it)
            if (*it < n)
                if (engine::SceneObject* o = objects[static_cast<size_t>(*it)].Get()) o->SetActive(true);

    // Must be reached after every seeding, or later draws elsewhere would continue from the seeded
    // sequence.
    if (useSystemRandom) RandomExt::RestoreState(saved);
}

// Leaves `randomized` and `lastRandIndexes` alone, so a first unforced Randomize can still replace
// this choice. A negative index also switches everything off.
void ObjectRandomizer::EnableObjectByIndex(int index) {
    SwitchAllOff();
    if (index >= 0 && index < static_cast<int>(objects.size()))
        if (engine::SceneObject* o = objects[static_cast<size_t>(index)].Get()) o->SetActive(true);
}
