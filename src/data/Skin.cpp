#include "data/Skin.h"

#include <algorithm>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "platform/Rendering.h"

namespace {
int VisibilityId() {
    static const int id = engine::Shader::PropertyToID("_Visibility");
    return id;
}
}  // namespace

void Skin::Awake() { cachedTransform = &transform(); }

void Skin::AddProgress(float amount) {
    if (engine::Renderer* fill = skinFillRenderer.Get())
        if (engine::Material* material = fill->material()) material->SetFloat("_FillAmount", amount);
}

bool Skin::SetupForRewardScreen(float startValue, engine::Transform*) {
    engine::Renderer* fill = skinFillRenderer.Get();
    if (!fill) return false;
    for (engine::Material* material : fill->materials())
        if (material) material->renderQueue = 3100;
    fill->gameObject().SetActive(true);
    if (engine::Material* material = fill->material()) {
        if (skinFillTopPoint) material->SetFloat("_Top", skinFillTopPoint->localPosition().y);
        if (skinFillBottomPoint) material->SetFloat("_Bottom", skinFillBottomPoint->localPosition().y);
        material->SetInt("_ColorCount", 1);
        const ResourceManager* resources = The::resources.Get();
        material->SetColor("_Color0", resources ? resources->colors.rewardFill : ResourceManager::Colors{}.rewardFill);
        material->SetFloat("_ColorFill0", 1);
    }
    AddProgress(startValue > 0 ? startValue : -0.5f);
    return true;
}

void Skin::SetupRenderers() {
    renderers.clear();
    for (engine::Renderer* renderer : gameObject().GetComponentsInChildren<engine::Renderer>(true))
        renderers.emplace_back(renderer);
}

void Skin::SetupForUI(int renderQueue, std::shared_ptr<engine::Material> overrideMaterial, bool changeRenderQ) {
    SetupRenderers();
    for (const auto& handle : renderers) {
        engine::Renderer* renderer = handle.Get();
        if (!renderer || renderer == skinFillRenderer.Get()) continue;
        if (std::any_of(shadowRenderers.begin(), shadowRenderers.end(),
                        [renderer](const engine::Ref<engine::Renderer>& shadow) { return shadow.Get() == renderer; }))
            continue;
        if (overrideMaterial)
            renderer->SetSharedMaterials(
                std::vector<std::shared_ptr<engine::Material>>(renderer->sharedMaterials.size(), overrideMaterial));
        for (engine::Material* material : renderer->materials()) {
            if (!material) continue;
            if (std::find(meshMaterials.begin(), meshMaterials.end(), material) == meshMaterials.end())
                meshMaterials.push_back(material);
            if (changeRenderQ) material->renderQueue = renderQueue;
        }
    }
}

void Skin::SetVisibility(float alpha) {
    for (engine::Material* material : meshMaterials)
        if (material) material->SetFloat(VisibilityId(), alpha);
}
