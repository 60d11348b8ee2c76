/*
 * Readies a skin's renderers for two kinds of display, the reward fill and the UI, by writing
 * shader properties and render queues on their materials. SetupForUI gathers the materials that
 * GetMeshMaterials and SetVisibility work on, so before it has run both find nothing. The list
 * holds weak handles: the renderers' slots keep the materials alive, and expired entries are
 * skipped.
 */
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

void Skin::OnCopied(const engine::ObjectCopies& copies) {
    skinFillTopPoint = copies.Map(skinFillTopPoint);
    skinFillBottomPoint = copies.Map(skinFillBottomPoint);
    percentPoint = copies.Map(percentPoint);
    cachedTransform = copies.Map(cachedTransform);
    // Handles taken over from the source would still lead to its materials, so fading the copy
    // would fade the source too.
    meshMaterials.clear();
}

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
        // Without a registered catalogue, the colour comes from a default-built Colors.
        material->SetColor("_Color0", resources ? resources->colors.rewardFill : ResourceManager::Colors{}.rewardFill);
        material->SetFloat("_ColorFill0", 1);
    }
    // A startValue of 0.25 is passed on as it is; 0 and -1 both become -0.5.
    AddProgress(startValue > 0 ? startValue : -0.5f);
    return true;
}

void Skin::SetupRenderers() {
    renderers.clear();
    for (engine::Renderer* renderer : gameObject().GetComponentsInChildren<engine::Renderer>(true))
        renderers.emplace_back(renderer);
}

void Skin::SetupForUI(int renderQueue, std::shared_ptr<engine::Material> overrideMaterial, bool changeRenderQ) {
    // Virtual call: renderers that a subclass adds to the list are prepared here as well.
    SetupRenderers();
    // Gathered afresh: an override swaps the renderers' copies for new ones.
    meshMaterials.clear();
    for (const auto& handle : renderers) {
        engine::Renderer* renderer = handle.Get();
        if (!renderer || renderer == skinFillRenderer.Get()) continue;
        if (std::any_of(shadowRenderers.begin(), shadowRenderers.end(),
                        [renderer](const engine::Ref<engine::Renderer>& shadow) { return shadow.Get() == renderer; }))
            continue;
        // Must come before materials(), so that the copies are made from the override. The slot
        // count is kept: three slots get the same override three times.
        if (overrideMaterial)
            renderer->SetSharedMaterials(
                std::vector<std::shared_ptr<engine::Material>>(renderer->sharedMaterials.size(), overrideMaterial));
        renderer->materials();  // makes the renderer's own copies; its slots hold them from now on
        for (const std::shared_ptr<engine::Material>& material : renderer->sharedMaterials) {
            if (!material) continue;
            // Compares by identity, so a material sitting in several slots is listed once.
            const bool known = std::any_of(meshMaterials.begin(), meshMaterials.end(),
                                           [&](const std::weak_ptr<engine::Material>& m) { return m.lock() == material; });
            if (!known) meshMaterials.push_back(material);
            if (changeRenderQ) material->renderQueue = renderQueue;
        }
    }
}

// The raw pointers own nothing; each is good only while a renderer's slot still holds its
// material.
std::vector<engine::Material*> Skin::GetMeshMaterials() const {
    std::vector<engine::Material*> live;
    for (const auto& handle : meshMaterials)
        if (auto material = handle.lock()) live.push_back(material.get());
    return live;
}

void Skin::SetVisibility(float alpha) {
    for (const auto& handle : meshMaterials)
        if (auto material = handle.lock()) material->SetFloat(VisibilityId(), alpha);
}
