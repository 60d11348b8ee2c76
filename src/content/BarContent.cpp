// The bar template, the models of its fixture levels and their background patterns.
#include <algorithm>

#include "content/ContentBuilder.h"
#include "content/ContentSet.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "gameplay/BarController.h"
#include "gameplay/Customer.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace content {

using engine::SceneObject;

namespace {
// Renderer i belongs to models[i] and its object is named prefix plus i, so two "Shelf" models
// become Shelf0 and Shelf1. A material name that the library lacks gives a null material; the
// model is still built.
std::vector<engine::Ref<engine::Renderer>> AddModels(SceneObject& parent, const std::string& prefix,
                                                     const std::vector<ModelDef>& models, const Materials& materials) {
    std::vector<engine::Ref<engine::Renderer>> out;
    for (std::size_t i = 0; i < models.size(); ++i)
        out.emplace_back(AddModel(parent, prefix + std::to_string(i), models[i], materials.Get(models[i].material)));
    return out;
}

// Reads bar.tableSlots, so it can run only after the fixtures have been turned into slots. Entry i
// of tableSlot and entry i of barCharacter describe the same patron, which is why both lists grow
// together at the end of the loop.
void AddPatrons(SceneObject& root, const BarDef& def, const BarController& bar) {
    auto* patrons = root.AddComponent<BarCharacterController>();
    for (const PatronDef& patron : def.patrons) {
        // Tables are matched by the object name, which BuildBar takes from the fixture. The
        // pointer stays null when no table slot carries the patron's table name.
        Upgradable* table = nullptr;
        for (const auto& slot : bar.tableSlots)
            if (slot && slot->gameObject().name == patron.table) table = slot.Get();
        SceneObject* copy = engine::Templates::Instantiate(patron.customer, &root.transform());
        Customer* customer = copy ? copy->GetComponent<Customer>() : nullptr;
        if (!customer || !table) continue;
        // The number is the list size before the append, so the first patron kept is Patron0 and a
        // skipped definition leaves no gap in the numbering.
        copy->name = "Patron" + std::to_string(patrons->barCharacter.size());
        copy->transform().SetLocalPosition(patron.position);
        customer->barCharacter = true;
        customer->sittingCharacter = patron.sitting;
        customer->autoComeIn = false;
        // The definition gives the end of the walk as an offset from the bar's root. With the root
        // at (10, 0, 0) and an offset of (1, 0, 2) the point goes to (11, 0, 2); the root's
        // rotation and scale play no part.
        if (customer->endWalkPosition)
            customer->endWalkPosition->SetPosition(root.transform().position() + patron.endWalkPosition);
        patrons->tableSlot.emplace_back(table);
        patrons->barCharacter.emplace_back(copy);
    }
    // Hidden until the bar begins, when the upgraded tables seat some of them.
    for (auto& patron : patrons->barCharacter)
        if (patron) patron->SetActive(false);
}
}  // namespace

// The four groups differ in what the skin controller keeps: nothing for the plain parts, renderers
// for highlights and clouds, and whole objects for the shelves, which it has to be able to hide.
void BuildBarModel(SceneObject& root, const BarModelDef& def, const Materials& materials) {
    auto* skin = root.AddComponent<BarEnvironmentSkinController>();
    AddModels(root, "Part", def.parts, materials);
    skin->highlightRenderers = AddModels(root, "Highlight", def.highlight, materials);
    for (auto& renderer : skin->highlightRenderers)
        if (renderer) renderer->gameObject().SetActive(false);
    for (auto& renderer : AddModels(root, "Shelf", def.hideInGame, materials))
        if (renderer) skin->objectsToHide.emplace_back(&renderer->gameObject());
    skin->cloudRenderers = AddModels(root, "Cloud", def.clouds, materials);
}

// The renderers are kept in the order of def.parts, beside the one colour that belongs to the
// whole pattern.
void BuildBackgroundPattern(SceneObject& root, const BackgroundPatternDef& def, const Materials& materials) {
    auto* pattern = root.AddComponent<BackgroundPattern>();
    pattern->color = def.color;
    pattern->renderers = AddModels(root, "Pattern", def.parts, materials);
}

// Builds the view points, then the fixture slots, then the street and the patrons. The patrons
// come last because they look up their tables among the slots.
void BuildBar(SceneObject& root, const ContentSet& content, const Materials& materials) {
    const BarDef& def = content.bar;
    auto* bar = root.AddComponent<BarController>();
    for (std::size_t i = 0; i < def.gameViewPoints.size(); ++i)
        bar->customerGameViewPoints.push_back(&Child(root, "GameViewPoint" + std::to_string(i), def.gameViewPoints[i])->transform());
    for (std::size_t i = 0; i < def.barViewPoints.size(); ++i)
        bar->customerBarViewPoints.push_back(&Child(root, "BarViewPoint" + std::to_string(i), def.barViewPoints[i])->transform());
    bar->randomOfferSpawnPoint = &Child(root, "RandomOfferSpawnPoint", def.randomOfferSpawnPoint)->transform();
    bar->day2Customer1StartPoint = &Child(root, "Day2Customer1StartPoint", def.day2Customer1StartPoint)->transform();
    bar->day2Customer2StartPoint = &Child(root, "Day2Customer2StartPoint", def.day2Customer2StartPoint)->transform();
    bar->upgradeEffectsHolder = &Child(root, "UpgradeEffects")->transform();
    const ResourceManager* resources = The::resources.Get();
    for (const FixtureDef& fixture : def.fixtures) {
        SceneObject* object = Child(root, fixture.name, fixture.position);
        auto* slot = object->AddComponent<Upgradable>();
        // Every run of this function makes new data for each fixture, so two bars built from the
        // same definition share no UpgradableData.
        auto data = std::make_shared<UpgradableData>();
        data->name = fixture.name + "Data";
        // A plain cast from the content's number, so the numbers used there have to follow the
        // order of the enum.
        data->incomeType = static_cast<UpgradableData::IncomeType>(fixture.incomeType);
        data->baseIncome = fixture.baseIncome;
        for (const UpgradeLevelDef& level : fixture.levels)
            data->upgradeLevels.push_back({level.incomeModifier, level.price, level.levelModel, level.backgroundPattern});
        slot->data = std::move(data);
        slot->skinHolder = &Child(*object, "SkinHolder")->transform();
        slot->uiElementPoint = &Child(*object, "UIElementPoint", {0, 2, 0})->transform();
        // The catalogue pointer can be null, because the prototype bar is built while the
        // catalogue object is still inactive. The slot then keeps its default effect.
        if (fixture.upgradeEffect && resources) slot->upgradeEffect = resources->effects.barUpgradeEffect;
        bar->upgradables.emplace_back(slot);
        // A fixture of another role is reachable through upgradables alone. Tables collect in a
        // list, while the bar and the roof are single slots.
        if (fixture.role == "bar") bar->barSlot = slot;
        if (fixture.role == "roof") bar->barRoofSlot = slot;
        if (fixture.role == "table") bar->tableSlots.emplace_back(slot);
    }
    SceneObject* street = Child(root, "Street");
    for (auto& renderer : AddModels(*street, "StreetPart", def.hideInGameMode, materials))
        if (renderer) bar->hideInGameMode.emplace_back(&renderer->gameObject());
    AddPatrons(root, def, *bar);
}

}  // namespace content
