// A bar environment: the skins and override materials a level's bar is dressed in.
#pragma once

#include <memory>

#include "platform/Object.h"

class BlenderSkin;
class HandSkin;
class TableSkin;
namespace engine {
class Material;
}

/// An authored environment asset; the visit builder picks one per level.
class Environment : public engine::Object {
public:
    /// Materials that replace the skins' own when set.
    struct OverrideMaterialSettings {
        std::shared_ptr<engine::Material> blenderOverrideMaterial;
        std::shared_ptr<engine::Material> handOverrideMaterial;
        std::shared_ptr<engine::Material> tableOverrideMaterial;
    };

    engine::Ref<BlenderSkin> blenderSkinTemplate;
    engine::Ref<HandSkin> handSkinTemplate;
    engine::Ref<TableSkin> tableSkinTemplate;
    OverrideMaterialSettings overrideMaterials;
};
