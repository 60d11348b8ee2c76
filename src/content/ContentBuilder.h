// Pieces shared by the content's template builders.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/Math.h"

class GameEffect;
class ResourceManager;
namespace engine {
class Material;
class Renderer;
class SceneObject;
}  // namespace engine

namespace content {

struct BackgroundPatternDef;
struct BarModelDef;
struct ContentSet;
struct CustomerDef;
struct ModelDef;
class Materials;

/// Template names of the decoration sets.
inline constexpr const char* DECORATIONS_3D = "Decorations3D";
inline constexpr const char* DECORATIONS_2D = "Decorations2D";

/// The content's material library, one shared asset per authored material.
class Materials {
public:
    explicit Materials(const ContentSet& content);
    /// The material of that name; null when the library has none.
    std::shared_ptr<engine::Material> Get(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<engine::Material>> byName_;
};

/// Adds an empty child at a local position.
engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name, engine::Vector3 localPosition = {});

/// Builds the bar template: view points, fixtures, hidden objects and patrons.
void BuildBar(engine::SceneObject& root, const ContentSet& content, const Materials& materials);
/// Builds the model of one fixture level.
void BuildBarModel(engine::SceneObject& root, const BarModelDef& def, const Materials& materials);
/// Builds one background pattern.
void BuildBackgroundPattern(engine::SceneObject& root, const BackgroundPatternDef& def, const Materials& materials);

/// Adds a child drawing a primitive mesh with a material; returns its renderer.
engine::Renderer* AddModel(engine::SceneObject& parent, const std::string& name, const ModelDef& model,
                           std::shared_ptr<engine::Material> material);

/// Fills the catalogue's sound table, registers the effect templates (particle effects, streams,
/// cocktail effects), builds their prototypes under `prototypes` and fills the catalogue's effects.
void BuildEffectsAndSounds(ResourceManager& catalogue, engine::SceneObject& prototypes, const ContentSet& content,
                           const Materials& materials);

/// Registers the effect templates of the content; cocktail effects take their appear sounds from
/// the catalogue's sound table.
void RegisterEffectTemplates(const ContentSet& content, const ResourceManager& catalogue);

/// Builds a customer template: its body and head animators with their clips and sound events,
/// the look set's heads, hair, tops and trousers, and the points the level end and offer use.
void BuildCustomerTemplate(engine::SceneObject& root, const CustomerDef& def, const ContentSet& content,
                           const Materials& materials);

/// Adds the rot particles of a rotten blendable skin under `root`; returns the effect.
GameEffect* AddRotEffect(engine::SceneObject& root, engine::Color color);

}  // namespace content
