// The bar table under the blender, with its level sign and day, dusk or night palettes.
#pragma once

#include <vector>

#include "data/Skin.h"

class Environment;
class ObjectRandomizer;
namespace engine {
class Text;
}

/// A table skin template's root component.
class TableSkin : public Skin {
public:
    enum class PaletteType { Day = 0, Dusk = 1, Night = 2 };
    /// One palette of the table and the object that shows it.
    struct EnvPalette {
        PaletteType type = PaletteType::Day;
        engine::Ref<engine::SceneObject> paletteObject;
    };

    /// The level sign's text.
    engine::Ref<engine::Text> levelText;
    /// Carries the table's objects and moves with the blender.
    engine::Transform* tableContent = nullptr;
    engine::Transform* glassPoint = nullptr;
    /// The sign hidden when play starts.
    engine::Ref<engine::SceneObject> topSignCanvas;
    std::vector<EnvPalette> palettes;
    std::vector<engine::Ref<engine::SceneObject>> objectsToHideInBarView;
    engine::Ref<ObjectRandomizer> backgroundVariations;
    bool useSystemRandom = false;
    int activeObjectCount = 1;
    PaletteType currentPaletteType = PaletteType::Day;
    bool randomized = false;
    std::vector<int> lastRandIndexes;

    UnlockableType GetTypeOfUnlockable() const override { return UnlockableType::Table; }
    bool ShowInInventory() const override { return false; }
    bool IsSpecial() const override { return false; }

    // ---- behaviour ----
    /// Level sign, palette and override material (the environment itself is not read).
    void Setup(const Environment* environment);
    /// Shows the palette of the customer's place in the day (once unless forced).
    void Randomize(bool forced, bool dontRepeat);
    void SetupRenderers() override;

private:
    std::vector<int> RandomIndexes(bool dontRepeat) const;
    void ActivatePalette(int index);
};
