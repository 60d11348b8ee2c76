// The glass skin that stands in the blender and collects the juice.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/Skin.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

class Decorations3D;
class GameStage;
class CocktailEffect;
namespace engine {
class Renderer;
}

/// A glass template's root component.
class JuiceGlass : public Skin {
public:
    enum class GlassType { Simple = 0, Cocktail = 1, Wine = 2 };
    enum class Category { Glassware = 0, Special = 1 };

    GlassType glassType = GlassType::Simple;
    engine::Ref<Decorations3D> decoration;
    engine::Transform* bottomPoint = nullptr;
    engine::Transform* topPoint = nullptr;
    /// The layered-liquid renderer and the juice surface renderer.
    engine::Ref<engine::Renderer> liquidRenderer;
    engine::Ref<engine::Renderer> liquidTopRenderer;
    engine::Ref<engine::SceneObject> shadow;
    engine::Ref<engine::SceneObject> drinkingStraw;
    /// Name of the 2D picture template of this glass.
    std::string UIElement;
    std::vector<engine::Color> colors;
    float fillAmount = 0;
    std::array<float, 5> colorFills{};
    bool hasRottenVegetable = false;
    engine::Ref<JuiceGlass> selfTemplate;
    std::shared_ptr<GameStage> stage;
    engine::Ref<CocktailEffect> glassEffectInstance;
    engine::Ref<CocktailEffect> glassEffectTemplate;
    Category category = Category::Glassware;
    bool showInInventory = true;

    UnlockableType GetTypeOfUnlockable() const override { return UnlockableType::Glass; }
    bool ShowInInventory() const override { return showInInventory; }
    bool IsSpecial() const override { return false; }

    // ---- behaviour ----
    /// The liquid shader's colour and fill slots.
    static constexpr int COLOR_SLOTS = 6;
    static constexpr int FILL_SLOTS = 5;

    void Awake() override;
    void OnCopied(const engine::ObjectCopies& copies) override;
    void SetDecorationActive(bool isActive, bool idle);
    /// One layer per colour, all open, for the given stage.
    void Setup(const std::vector<engine::Color>& liquidColors, std::shared_ptr<GameStage> glassStage);
    /// Sets the fill (never lowers it when onlyIfLess) and moves the pour stream's floor.
    void SetLiquidFill(float amount, bool onlyIfLess);
    void SetColorByID(int id, engine::Color newColor);
    /// Closes layer `id` at the current fill (the colour is not used).
    void SetColorFill(int id, engine::Color newColor);
    void SetupColorFills(const std::array<float, 5>& fills);
    /// Shows the juice surface at the fill.
    void SetupTopRenderer();
    /// Takes another glass's liquid, flags and a playing copy of its effect.
    void CopyFrom(JuiceGlass& other);
    void EnableGlassEffect(CocktailEffect* effect);
    void EnableGlassEffect();
    void EnableRottenEffect();
    void StopGlassEffect(bool setNull, float speed);
    /// The blood tint after a finger cut.
    engine::Sequence GetBloodySequence();

private:
    bool EnableJuiceGlassEffect(CocktailEffect* effectTemplate);
    engine::Material* LiquidMaterial();
};

/// Display names of glass categories.
class JuiceGlassCategoryExt {
public:
    /// The catalogue's display name for the category, else its enumeration name.
    static std::string ToLocalizedString(JuiceGlass::Category category);
};
