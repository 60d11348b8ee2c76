// The authored content set: assets/*.json turned into the catalogue's templates and assets.
//
// Files (in the assets folder): catalogue.json (sprites, materials, curves, colours, phrases,
// category names, sound groups, effect templates, the bar, prize lists), blendables.json,
// skins.json (blenders, hands, tables, glasses), decorations.json, cocktail_effects.json,
// prizes.json, environments.json, customers.json, levels.json, unlock_paths.json, sounds.json (the
// sound of every clip the catalogue names).
// Every template the catalogue holds is registered with engine::Templates under its asset name;
// the catalogue's own copy of each (its prototype) sits inactive under the catalogue object.
#pragma once

#include <memory>
#include <string>

#include "content/ContentJson.h"

namespace engine {
class SceneObject;
}
class ResourceManager;

namespace content {

struct ContentSet;

/// The names of the content files, in reading order.
inline constexpr const char* CONTENT_FILES[] = {
    "catalogue.json", "skins.json",       "blendables.json", "decorations.json", "cocktail_effects.json",
    "prizes.json",    "environments.json", "customers.json",  "levels.json",      "unlock_paths.json",
    "sounds.json",
};

/// Reads and checks every content file of the folder: a missing file, text that is not JSON, a
/// value of the wrong kind or a name that resolves to nothing throws ContentError naming the file
/// and the field.
std::shared_ptr<const ContentSet> LoadContent(const std::string& assetsFolder);

/// LoadContent on the program's assets folder (engine::Application::dataPath()).
std::shared_ptr<const ContentSet> LoadShippedContent();

/// Registers the content's templates and adds a filled catalogue (ResourceManager) to `host`;
/// the catalogue registers itself as The::resources. Returns the catalogue.
ResourceManager& BuildResourceManager(engine::SceneObject& host, const std::shared_ptr<const ContentSet>& content);

}  // namespace content
