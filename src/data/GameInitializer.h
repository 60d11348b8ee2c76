// The persistent start-up component: one per process, it survives every scene load and runs the
// two start-up steps around the background load of the scene "Game".
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class GameInitializer : public engine::Component {
public:
    /// Whether the step after loading has run in this process; never reset.
    static inline bool initialized = false;

    /// The one persistent initializer, or null before one was created (or after it was destroyed).
    static GameInitializer* Instance() { return instance_.Get(); }

    /// Becomes the instance and survives scene loads; a second initializer removes its own object.
    void Awake() override;

    /// Reads what start-up needs before the scene "Game" is loaded.
    virtual void InitializeGameBeforeLoading() = 0;
    /// Loads, migrates and validates the progress record, then marks start-up done.
    virtual void InitializeGameAfterLoading();

    /// Forgets the instance and the initialized flag (tests only).
    static void ResetForTests();

private:
    static inline engine::Ref<GameInitializer> instance_;
};
