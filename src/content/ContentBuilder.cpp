// Building the catalogue from a checked content set: templates registered by asset name, their
// inactive prototypes under the catalogue, and the data assets that point at them.

#include <map>

#include "content/ContentBuilder.h"
#include "content/ContentLoader.h"
#include "content/ContentSet.h"
#include "content/Controllers.h"
#include "data/ResourceManager.h"
#include "foundation/GameEffect.h"
#include "foundation/ObjectRandomizer.h"
#include "gameplay/BarController.h"
#include "progression/LuckyWheel.h"
#include "platform/Animator.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace content {

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// The object is parented as it is created, so localPosition is measured in the parent's space and
// the child follows the parent when that moves. The returned pointer is for adding components or
// further children; callers here do not delete it.
SceneObject* Child(SceneObject& parent, const std::string& name, Vector3 localPosition) {
    SceneObject* child = SceneObject::Create(name, &parent.transform());
    child->transform().SetLocalPosition(localPosition);
    return child;
}

// Builds one Material per entry of the content and sets its properties before storing it. Every
// later Get of a name hands out that same instance, so a property changed on it shows on each
// model that uses it. Code that needs values of its own has to copy the material first, as
// BuildBlendableSkin does.
Materials::Materials(const ContentSet& content) {
    for (const auto& [name, def] : content.materials) {
        auto material = std::make_shared<engine::Material>(name, def.shader);
        material->renderQueue = def.renderQueue;
        for (const auto& [key, value] : def.floats) material->SetFloat(key, value);
        for (const auto& [key, value] : def.ints) material->SetInt(key, value);
        for (const auto& [key, value] : def.colors) material->SetColor(key, value);
        byName_[name] = std::move(material);
    }
}

// An unknown name gives null instead of throwing. Environments uses this for its override
// materials, where null is stored when the library has no such entry.
std::shared_ptr<engine::Material> Materials::Get(const std::string& name) const {
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

// Gives the model an object of its own under the parent, so that it can be placed, hidden or found
// by name apart from its siblings. The material comes from the argument; model.material is not
// read here, which is why callers either look it up themselves or leave it blank and pass a fixed
// material.
engine::Renderer* AddModel(SceneObject& parent, const std::string& name, const ModelDef& model,
                           std::shared_ptr<engine::Material> material) {
    SceneObject* object = Child(parent, name, model.position);
    auto* filter = object->AddComponent<engine::MeshFilter>();
    filter->mesh = model.mesh;
    filter->size = model.size;
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

namespace {

/// The content's template builders. Each captures the checked content and the material library.
class TemplateSet {
public:
    TemplateSet(std::shared_ptr<const ContentSet> content, std::shared_ptr<const Materials> materials)
        : content_(std::move(content)), materials_(std::move(materials)) {}

    /// Registers every template of the content; the builders keep the set alive.
    static void RegisterAll(const std::shared_ptr<TemplateSet>& self) { self->keepAlive_ = self; self->RegisterEach(); self->keepAlive_.reset(); }

private:
    // Only stores builders; nothing is built until a name is instantiated. So the order of
    // registration does not matter between templates that use each other: a glass instantiates the
    // 3D decorations although they are registered after it. The builders capture an index or a
    // reference into content_, which stays valid because each registered function also holds the
    // set that owns the content.
    void RegisterEach() {
        for (std::size_t i = 0; i < content_->blenders.size(); ++i)
            Register(content_->blenders[i].name, [this, i](SceneObject& root) { BuildBlender(root, content_->blenders[i]); });
        for (std::size_t i = 0; i < content_->hands.size(); ++i)
            Register(content_->hands[i].name, [this, i](SceneObject& root) { BuildHand(root, content_->hands[i]); });
        for (std::size_t i = 0; i < content_->tables.size(); ++i)
            Register(content_->tables[i].name, [this, i](SceneObject& root) { BuildTable(root, content_->tables[i]); });
        for (std::size_t i = 0; i < content_->glasses.size(); ++i)
            Register(content_->glasses[i].name, [this, i](SceneObject& root) { BuildGlass(root, content_->glasses[i]); });
        for (std::size_t i = 0; i < content_->blendableSkins.size(); ++i)
            Register(content_->blendableSkins[i].name,
                     [this, i](SceneObject& root) { BuildBlendableSkin(root, content_->blendableSkins[i]); });
        for (std::size_t i = 0; i < content_->decorations.size(); ++i)
            Register(content_->decorations[i].name,
                     [this, i](SceneObject& root) { BuildDecoration(root, content_->decorations[i], true); });
        // The two decoration sets have fixed names rather than names from the content, since each
        // is built once from the whole decoration list. The single decorations above are
        // registered as well, so each can also be instantiated alone.
        Register(DECORATIONS_3D, [this](SceneObject& root) { BuildDecorations3D(root); });
        Register(DECORATIONS_2D, [this](SceneObject& root) { BuildDecorations2D(root); });
        for (std::size_t i = 0; i < content_->customers.size(); ++i)
            Register(content_->customers[i].name, [this, i](SceneObject& root) { BuildCustomer(root, content_->customers[i]); });
        Register(content_->bar.name, [this](SceneObject& root) { BuildBar(root, *content_, *materials_); });
        // The capture binds def to the element inside the content's own container, not to the
        // loop's variable, so it stays good after the loop ends and for as long as the set lives.
        for (const auto& [name, def] : content_->bar.models)
            Register(name, [this, &def = def](SceneObject& root) { BuildBarModel(root, def, *materials_); });
        for (const auto& [name, def] : content_->bar.patterns)
            Register(name, [this, &def = def](SceneObject& root) { BuildBackgroundPattern(root, def, *materials_); });
        for (std::size_t i = 0; i < content_->luckyWheels.size(); ++i)
            Register(content_->luckyWheels[i].name,
                     [this, i](SceneObject& root) { BuildLuckyWheel(root, content_->luckyWheels[i], *content_); });
        // Templates the interface and the bar fixtures build in their own code; named here so
        // every name the content uses resolves.
        for (const std::string& name : content_->uiTemplates)
            if (!engine::Templates::Exists(name)) Register(name, [](SceneObject&) {});
    }

    // Must run while keepAlive_ is set, that is, inside RegisterAll. The copy of the pointer taken
    // here is what makes the raw this in the given builder valid when the template is instantiated
    // much later.
    void Register(const std::string& name, std::function<void(SceneObject&)> builder) {
        // Each registered builder holds the set, so the registry keeps it alive.
        engine::Templates::Register(name, [self = keepAlive_, builder](SceneObject& root) { builder(root); });
    }

    // Set only for the length of RegisterAll and then cleared. If it stayed set, the set would own
    // itself and would not be freed even after the registry had dropped the last builder.
    std::shared_ptr<TemplateSet> keepAlive_;

    std::shared_ptr<engine::Material> Material(const std::string& name) const { return materials_->Get(name); }

    // The part shared by blenders, hands, tables, glasses and blendables. It copies the unlock and
    // display values, then adds the models, the fill and the shadow under the root. The specific
    // builders call it right after adding their component, and before FirstModel, which looks for
    // an object made here.
    void BuildSkin(SceneObject& root, const SkinDef& def, Skin& skin) const {
        skin.isUnlockedFromStart = def.isUnlockedFromStart;
        skin.luckyWheelWeight = def.luckyWheelWeight;
        skin.unlockablePrice = def.unlockablePrice;
        skin.isProgressionUnlockOnly = def.isProgressionUnlockOnly;
        skin.luckyWheelSprite = def.luckyWheelSprite;
        skin.luckyWheelPrizeSprite = def.luckyWheelPrizeSprite;
        skin.rewardDisplayName = def.rewardDisplayName;
        // From here on the values are optional in the content. One that is absent leaves the
        // skin's own default in place, so a missing scale does not turn into zero.
        if (def.luckyWheelPosition) skin.luckyWheelPosition = *def.luckyWheelPosition;
        if (def.luckyWheelRotation) skin.luckyWheelRotation = *def.luckyWheelRotation;
        if (def.luckyWheelScale) skin.luckyWheelScale = *def.luckyWheelScale;
        if (def.luckyWheelPrizeScale) skin.luckyWheelPrizeScale = *def.luckyWheelPrizeScale;
        if (def.progressionRewardScale) skin.progressionRewardScale = *def.progressionRewardScale;
        if (def.rewardScreenPosition) skin.rewardScreenPosition = *def.rewardScreenPosition;
        if (def.rewardScreenRotation) skin.rewardScreenRotation = *def.rewardScreenRotation;
        if (def.rewardScreenScale) skin.rewardScreenScale = *def.rewardScreenScale;
        // The numbered names are a contract with FirstModel, which searches for "Model0". Renaming
        // them, or adding another model under that name, would change which renderer hands and
        // blendables work with.
        for (std::size_t i = 0; i < def.models.size(); ++i)
            AddModel(root, "Model" + std::to_string(i), def.models[i], Material(def.models[i].material));
        // Without a fill the three points and the fill renderer stay as the component set them, so
        // code that reads them has to allow for a skin that has none.
        if (def.hasFill) {
            skin.skinFillBottomPoint = &Child(root, "FillBottom", def.fillBottom)->transform();
            skin.skinFillTopPoint = &Child(root, "FillTop", def.fillTop)->transform();
            skin.percentPoint = &Child(root, "Percent", def.percentPoint)->transform();
            ModelDef fillModel;
            fillModel.mesh = "Cylinder";
            // The cylinder spans exactly from the bottom point to the top point: its height is the
            // difference in y and its centre lies halfway. With the bottom at y 0.2 and the top at
            // y 1.0 it is 0.8 high and centred at y 0.6.
            fillModel.size = {1, def.fillTop.y - def.fillBottom.y, 1};
            fillModel.position = (def.fillTop + def.fillBottom) * 0.5f;
            engine::Renderer* fill = AddModel(root, "Fill", fillModel, Material(def.fillMaterial));
            fill->gameObject().SetActive(false);  // the reward screen shows it
            skin.skinFillRenderer = fill;
        }
        // The shadow is an ordinary model with its own material. It goes into a list on the skin
        // so that it can be handled apart from the numbered models.
        if (def.shadow) skin.shadowRenderers.emplace_back(AddModel(root, "Shadow", *def.shadow, Material(def.shadow->material)));
    }

    /// The first model's renderer (every skin has at least one model).
    static engine::Renderer* FirstModel(SceneObject& root) {
        // Gives null when BuildSkin has not run yet or the definition held no model;
        // BuildBlendableSkin tests for that before it touches the material.
        Transform* model = root.transform().Find("Model0");
        return model ? model->gameObject().GetComponent<engine::Renderer>() : nullptr;
    }

    // The points are empty children, so their transforms follow the blender however it is moved,
    // turned or scaled. The blade has a node of its own with its models beneath it, so turning
    // that one transform carries the blade and the swirl along, while the splatters hang from the
    // root and stay still.
    void BuildBlender(SceneObject& root, const BlenderSkinDef& def) const {
        auto* skin = root.AddComponent<BlenderSkin>();
        BuildSkin(root, def, *skin);
        // The content holds the category as a value that is cast straight to the enum. The cast
        // checks no range, so the content's values and the enum must be kept in step; the other
        // builders do the same with theirs.
        skin->category = static_cast<BlenderSkin::Category>(def.category);
        skin->showInInventory = def.showInInventory;
        skin->topPoint = &Child(root, "TopPoint", def.top)->transform();
        skin->bladePoint = &Child(root, "BladePoint", def.blade)->transform();
        skin->lowestPoint = &Child(root, "LowestPoint", def.lowest)->transform();
        skin->streamPoint = &Child(root, "StreamPoint", def.stream)->transform();
        SceneObject* blade = Child(root, "Blade", def.blade);
        skin->blade = &blade->transform();
        skin->bladeRenderer = AddModel(*blade, "BladeModel", {"Cylinder", {0.8f, 0.02f, 0.8f}, {}, ""}, Material("BlenderBlade"));
        // Placed relative to the blade node, not to the root, and raised by 0.01 so that it does
        // not lie in the same plane as the blade's centre.
        skin->bladeSwirlRenderer = AddModel(*blade, "Swirl", {"Quad", {1, 1, 1}, {0, 0.01f, 0}, ""}, Material("BladeSwirl"));
        skin->bloodSplatterRenderer =
            AddModel(root, "BloodSplatter", {"Quad", {1.2f, 1.2f, 1}, def.blade + Vector3{0, 0.6f, 0}, ""}, Material("BloodSplatter"));
        // Three quads stacked above the blade. Their heights over it are 0.5, 0.8 and 1.1, in the
        // root's space, as the blade's position is added in.
        for (int i = 0; i < 3; ++i)
            skin->juiceSplatterRenderers.emplace_back(AddModel(root, "JuiceSplatter" + std::to_string(i),
                                                               {"Quad", {0.6f, 0.6f, 1}, def.blade + Vector3{0, 0.5f + 0.3f * i, 0}, ""},
                                                               Material("JuiceSplatter")));
        auto* animator = root.AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = MakeController("Blender", {});
        skin->animator = animator;
    }

    // The hand's renderer is the first model that BuildSkin made. The bone is a separate cylinder
    // under another name, so FirstModel does not mistake it for the hand. It has a fixed size and
    // place for all hands, whatever the top and bottom points are.
    void BuildHand(SceneObject& root, const HandSkinDef& def) const {
        auto* skin = root.AddComponent<HandSkin>();
        BuildSkin(root, def, *skin);
        skin->category = static_cast<HandSkin::Category>(def.category);
        skin->showInInventory = def.showInInventory;
        skin->topPoint = &Child(root, "TopPoint", def.top)->transform();
        skin->bottomPoint = &Child(root, "BottomPoint", def.bottom)->transform();
        skin->bloodColor = def.bloodColor;
        skin->friendlyBloodColor = def.friendlyBloodColor;
        skin->handBloodyInsideColor = def.handBloodyInsideColor;
        skin->handFriendlyInsideColor = def.handFriendlyInsideColor;
        // Relies on BuildSkin having run above; before it there is no "Model0" to find and the
        // renderer would be null.
        skin->skinRenderer = FirstModel(root);
        skin->boneRenderer = AddModel(root, "Bone", {"Cylinder", {0.1f, 1.4f, 0.1f}, {0, 0.8f, 0}, ""}, Material("HandBone"));
    }

    // All that belongs to the table's scene (glass point, sign, palettes, background props) hangs
    // under one node, "TableContent", while the skin's own models stay directly under the root. So
    // the content can be shown, hidden or moved without touching the table itself.
    void BuildTable(SceneObject& root, const TableSkinDef& def) const {
        auto* skin = root.AddComponent<TableSkin>();
        BuildSkin(root, def, *skin);
        SceneObject* content = Child(root, "TableContent");
        skin->tableContent = &content->transform();
        skin->glassPoint = &Child(*content, "GlassPoint", def.glassPoint)->transform();
        SceneObject* sign = Child(*content, "TopSign", {0, 4, 0});
        skin->topSignCanvas = sign;
        skin->levelText = Child(*sign, "LevelText")->AddComponent<engine::Text>();
        static const char* const PALETTE_NAMES[] = {"Day", "Dusk", "Night"};
        // Each entry is used twice: as an index into the names above and as the PaletteType. So it
        // must be 0, 1 or 2, and the names must keep the enum's order. Entry 1, for example, makes
        // "PaletteDusk". All palettes start inactive, and one has to be switched on later.
        for (int type : def.palettes) {
            SceneObject* palette = Child(*content, std::string("Palette") + PALETTE_NAMES[type]);
            palette->SetActive(false);
            skin->palettes.push_back({static_cast<TableSkin::PaletteType>(type), palette});
        }
        // The sign is listed here as well as in topSignCanvas, so that it is hidden together with
        // whatever else the bar view hides.
        skin->objectsToHideInBarView.emplace_back(sign);
        // Background props, a random few of them shown; the table decides when to draw them.
        SceneObject* backgrounds = Child(*content, "Backgrounds");
        auto* randomizer = backgrounds->AddComponent<ObjectRandomizer>();
        // Manual mode fits the loop below, which sets by hand which variation shows.
        randomizer->randomizeOn = ObjectRandomizer::RandomizeOnType::Manually;
        randomizer->activeObjectCount = def.activeObjectCount;
        // The position in the list equals the index of the variation, which is what lets the index
        // 0 recorded after the loop stand for the one left active.
        for (int i = 0; i < def.backgroundVariations; ++i) {
            SceneObject* variation = Child(*backgrounds, "Background" + std::to_string(i));
            BuildBackgroundVariation(*variation, i);
            variation->SetActive(i == 0);  // one shows until the debug menu switches it
            randomizer->objects.emplace_back(variation);
        }
        // The first is what shows, so a switch never picks it again straight away.
        if (def.backgroundVariations > 0) randomizer->lastRandIndexes = std::vector<int>{0};
        skin->backgroundVariations = randomizer;
        skin->activeObjectCount = def.activeObjectCount;
    }

    // The props behind the table, one look per variation and repeating after three: a potted
    // plant on the left, a shelf of bottles in the middle, a standing lamp on the right.
    void BuildBackgroundVariation(SceneObject& root, int index) const {
        // The remainder picks the look, so any number of variations works: index 4 gives 1, the
        // shelf, as does index 1. Positions are centres, with the floor at y 0: the pot is 0.8
        // high and centred at 0.4, the pole 2.4 high and centred at 1.2, so both stand on it.
        switch (index % 3) {
            case 0:
                AddModel(root, "Pot", {"Cylinder", {0.7f, 0.8f, 0.7f}, {-2.2f, 0.4f, 2.2f}, ""}, Material("BackgroundPot"));
                AddModel(root, "Leaves", {"Sphere", {1.4f, 1.6f, 1.4f}, {-2.2f, 1.5f, 2.2f}, ""}, Material("BackgroundLeaves"));
                break;
            case 1:
                AddModel(root, "Shelf", {"Cube", {3.2f, 0.15f, 0.6f}, {0, 1.6f, 2.6f}, ""}, Material("BackgroundShelf"));
                // The bottles stand at x -1, 0 and 1. The shelf's upper face is at 1.6 + 0.075 =
                // 1.675 and half a bottle is 0.4, which gives the centre height of about 2.08.
                // Moving the shelf means moving this figure too.
                for (int bottle = 0; bottle < 3; ++bottle)
                    AddModel(root, "Bottle" + std::to_string(bottle),
                             {"Cylinder", {0.3f, 0.8f, 0.3f}, {-1.0f + 1.0f * static_cast<float>(bottle), 2.08f, 2.6f}, ""},
                             Material("BackgroundBottle"));
                break;
            default:
                AddModel(root, "Pole", {"Cylinder", {0.12f, 2.4f, 0.12f}, {2.2f, 1.2f, 2.2f}, ""}, Material("BackgroundLampPole"));
                AddModel(root, "Shade", {"Sphere", {0.9f, 0.6f, 0.9f}, {2.2f, 2.5f, 2.2f}, ""}, Material("BackgroundLampShade"));
                break;
        }
    }

    // The liquid is fitted between the glass's bottom and top points, and the decorations are a
    // nested template instance, so every glass carries its own full set. The decorations template
    // must therefore be registered before the first glass is instantiated, though not before the
    // glass is registered.
    void BuildGlass(SceneObject& root, const GlassDef& def) const {
        auto* glass = root.AddComponent<JuiceGlass>();
        BuildSkin(root, def, *glass);
        glass->glassType = static_cast<JuiceGlass::GlassType>(def.glassType);
        glass->category = static_cast<JuiceGlass::Category>(def.category);
        glass->showInInventory = def.showInInventory;
        glass->UIElement = def.uiElement;
        glass->bottomPoint = &Child(root, "BottomPoint", def.bottom)->transform();
        glass->topPoint = &Child(root, "TopPoint", def.top)->transform();
        const float liquidHeight = def.top.y - def.bottom.y;
        // Centred between the two points. With the bottom at y 0.1 and the top at y 1.1 the
        // cylinder is 1.0 high and centred at y 0.6. The thin disc after it sits at the top point
        // and closes the surface.
        glass->liquidRenderer = AddModel(root, "Liquid", {"Cylinder", {0.5f, liquidHeight, 0.5f}, (def.top + def.bottom) * 0.5f, ""},
                                         Material("GlassLiquid"));
        glass->liquidTopRenderer = AddModel(root, "LiquidTop", {"Cylinder", {0.5f, 0.01f, 0.5f}, def.top, ""}, Material("GlassLiquidTop"));
        SceneObject* shadow = Child(root, "GlassShadow");
        glass->shadow = shadow;
        // Left unset for glasses without a straw, so users of the field have to test it.
        if (def.drinkingStraw) glass->drinkingStraw = Child(root, "DrinkingStraw", def.top);
        // Runs the decorations builder and puts the result under this glass. The component is
        // fetched afterwards because Instantiate returns the object, not the set. When nothing
        // comes back the glass is left without decorations and building goes on.
        SceneObject* decorations = engine::Templates::Instantiate(DECORATIONS_3D, &root.transform());
        if (decorations) {
            decorations->name = "Decoration";
            decorations->transform().SetLocalPosition(def.top);
            glass->decoration = decorations->GetComponent<Decorations3D>();
        }
    }

    // Lays out the points along the skin's vertical axis, then gives the first model a material of
    // its own with the perfect band written into it. The point's transform and the material get
    // the same perfectPoint value, so what code measures and what the shader draws agree; change
    // them together.
    void BuildBlendableSkin(SceneObject& root, const BlendableSkinDef& def) const {
        auto* skin = root.AddComponent<BlendableSkin>();
        BuildSkin(root, def, *skin);
        // The skin hangs from its top point, at its origin; the cut runs from the bottom up.
        skin->topPoint = &Child(root, "TopPoint", {0, 0, 0})->transform();
        // Top at the origin and bottom below it: a height of 2 puts the bottom point at y -2.
        skin->bottomPoint = &Child(root, "BottomPoint", {0, -def.height, 0})->transform();
        // Skins without the line keep the point unset, while the material below still receives the
        // band values together with _UsePerfectLine at 0.
        if (def.usePerfectLine) skin->perfectPoint = &Child(root, "PerfectPoint", {0, def.perfectPoint, 0})->transform();
        engine::Renderer* renderer = FirstModel(root);
        if (renderer) {
            // Each skin's cut material carries its own band; instances copy it on first access.
            auto material = std::make_shared<engine::Material>(*renderer->sharedMaterial());
            // The new name tells the copy from the library material it came from. The values must
            // go into the copy: written into the shared material they would show on every other
            // model using it, and the last skin built would win.
            material->name = def.name + "Cut";
            material->SetFloat("_UsePerfectLine", def.usePerfectLine ? 1.0f : 0.0f);
            material->SetFloat("_PerfectPoint", def.perfectPoint);
            material->SetFloat("_PerfectAreaHeight", def.perfectAreaHeight);
            material->SetColor("_PerfectColor", def.perfectColor);
            renderer->SetSharedMaterial(material);
        }
        skin->renderer = renderer;
        // The three clips each get a length entry of 0.25. Their names are what other code has to
        // use to play them, so they must be changed in both places.
        auto* animator = root.AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = MakeController("BlendableSkin", {{"Show", 0.25f}, {"Hide", 0.25f}, {"Hide Unscaled", 0.25f}});
        skin->animator = animator;
        // The effect is added for rotten definitions alone; a fresh skin keeps rottenEffect unset.
        // The rotten variant of a vegetable is a definition of its own, tied to it in
        // CatalogueAssembly::Vegetables.
        if (def.rotten) BuildRotEffect(root, def, *skin);
    }

    static void BuildRotEffect(SceneObject& root, const BlendableSkinDef& def, BlendableSkin& skin) {
        skin.rottenEffect = AddRotEffect(root, def.rotColor);
    }

    // Works on any root, so it serves both the stand-alone decoration templates and the entries of
    // the 3D set. The tag carries the unlock data and the name that decorations are later found
    // by; without it only the model would be made.
    void BuildDecoration(SceneObject& root, const DecorDef& def, bool withTag) const {
        if (withTag) {
            auto* tag = root.AddComponent<UnlockableTag>();
            tag->unlockableName = def.name;
            tag->unlockableType = def.type;
            tag->isUnlockedFromStart = def.isUnlockedFromStart;
            tag->isProgressionUnlockOnly = def.isProgressionUnlockOnly;
            tag->luckyWheelWeight = def.luckyWheelWeight;
            tag->luckyWheelSprite = def.luckyWheelSprite;
            tag->luckyWheelPrizeSprite = def.luckyWheelPrizeSprite;
            tag->whiteIcon = def.whiteIcon;
            tag->decorationPrice = def.price;
            tag->category = static_cast<UnlockableTag::Category>(def.category);
            tag->showInInventory = def.showInInventory;
            tag->isSpecial = def.isSpecial;
        }
        AddModel(root, "Model", def.model, Material(def.model.material));
    }

    struct Roots {
        SceneObject* straws;
        SceneObject* umbrellas;
        SceneObject* slices;
    };

    // Creates the three group nodes and stores their transforms in the base class that both sets
    // share. The object pointers are returned as well, as the callers need them as parents for the
    // single decorations.
    Roots MakeRoots(SceneObject& root, DecorationCollection& set) const {
        Roots roots{Child(root, "Straws"), Child(root, "Umbrellas"), Child(root, "Slices")};
        set.strawsRoot = &roots.straws->transform();
        set.umbrellasRoot = &roots.umbrellas->transform();
        set.slicesRoot = &roots.slices->transform();
        return roots;
    }

    // Puts every decoration of the content under one root, sorted into straws, umbrellas and
    // slices, all hidden, so that a user of the set switches on the ones wanted. Any type that is
    // neither straw nor umbrella counts as a slice, both for the parent and for the lists.
    void BuildDecorations3D(SceneObject& root) const {
        auto* set = root.AddComponent<Decorations3D>();
        Roots roots = MakeRoots(root, *set);
        set->decorHolder = &root.transform();
        for (const DecorDef& def : content_->decorations) {
            SceneObject* parent = def.type == UnlockableType::DecorStraw      ? roots.straws
                                  : def.type == UnlockableType::DecorUmbrella ? roots.umbrellas
                                                                              : roots.slices;
            SceneObject* object = Child(*parent, def.name);
            BuildDecoration(*object, def, true);
            object->SetActive(false);
            // The object and its tag are added to paired lists in the same step, so entry i of
            // strawDecors and entry i of strawUnlockables are the same decoration. An object added
            // without its tag would shift all the pairs after it.
            auto* tag = object->GetComponent<UnlockableTag>();
            if (def.type == UnlockableType::DecorStraw) {
                set->strawDecors.emplace_back(object);
                set->strawUnlockables.emplace_back(tag);
            } else if (def.type == UnlockableType::DecorUmbrella) {
                set->umbrellaDecors.emplace_back(object);
                set->umbrellaUnlockables.emplace_back(tag);
            } else {
                set->sliceDecors.emplace_back(object);
                set->sliceUnlockables.emplace_back(tag);
            }
        }
        auto* animator = root.AddComponent<engine::Animator>();
        // The motion is attached to the state by name, so "Drink" must be spelled alike in both
        // calls. The tilt is -18 at 0.3 and again at 0.8, then back to 0 at 1.0, which matches the
        // 1.0 the state is given; the decoration ends where it began.
        auto drink = MakeController("Decorations3D", {{"Drink", 1.0f}});
        // The decoration tips with the glass as the customer drinks.
        SetMotion(*drink, "Drink",
                  {{engine::AnimatedProperty::RotationZ, Keys({{0, 0}, {0.3f, -18}, {0.8f, -18}, {1.0f, 0}}), "", true}});
        animator->runtimeAnimatorController = drink;
        set->animator = animator;
    }

    // The flat counterpart of the 3D set, with pictures in place of models and no tags. It walks
    // the same list in the same order with the same split by type, so entry i of a list here is
    // the same decoration as entry i of that list in the 3D set.
    void BuildDecorations2D(SceneObject& root) const {
        auto* set = root.AddComponent<Decorations2D>();
        Roots roots = MakeRoots(root, *set);
        for (const DecorDef& def : content_->decorations) {
            SceneObject* parent = def.type == UnlockableType::DecorStraw      ? roots.straws
                                  : def.type == UnlockableType::DecorUmbrella ? roots.umbrellas
                                                                              : roots.slices;
            SceneObject* object = Child(*parent, def.name);
            object->AddComponent<engine::RectTransform>();
            object->AddComponent<engine::Image>()->sprite = def.picture;
            object->SetActive(false);
            // Taken by reference, so that the object is added to the set's own list and not to a
            // copy. The choice must match the one made for the parent above.
            auto& list = def.type == UnlockableType::DecorStraw      ? set->strawDecors
                         : def.type == UnlockableType::DecorUmbrella ? set->umbrellaDecors
                                                                     : set->sliceDecors;
            list.emplace_back(object);
        }
    }

    void BuildCustomer(SceneObject& root, const CustomerDef& def) const {
        BuildCustomerTemplate(root, def, *content_, *materials_);
    }

    // Shared rather than referenced, because the builders run whenever a template is instantiated,
    // possibly long after BuildResourceManager has returned and its caller has let go of the
    // content.
    std::shared_ptr<const ContentSet> content_;
    std::shared_ptr<const Materials> materials_;
};

}  // namespace

}  // namespace content

namespace content {

namespace {

/// Fills the catalogue from the checked content: prototypes first, then the assets naming them.
class CatalogueAssembly {
public:
    CatalogueAssembly(ResourceManager& catalogue, SceneObject& prototypes, const ContentSet& content,
                      const Materials& materials)
        : r_(catalogue), prototypes_(prototypes), c_(content), materials_(materials) {}

    // The order is fixed by what each step looks up. Prototypes and effects come first, since
    // everything after refers to them. Vegetables and Prizes fill the name maps; Environments
    // needs the blender, hand and table lists; Levels needs vegetables, environments, effects,
    // customers and decorations; Paths and Lists need all the items. A step moved ahead of its
    // source would throw or store null.
    void Run() {
        for (const auto& def : c_.blenders) r_.blenderSkins.emplace_back(Prototype<BlenderSkin>(def.name));
        for (const auto& def : c_.hands) r_.handSkins.emplace_back(Prototype<HandSkin>(def.name));
        for (const auto& def : c_.tables) r_.tableSkins.emplace_back(Prototype<TableSkin>(def.name));
        for (const auto& def : c_.glasses) r_.juiceGlasses.emplace_back(Prototype<JuiceGlass>(def.name));
        // Kept in a map of the assembly's own and not yet in the catalogue, because the rotten
        // ones must be reachable by name but stay out of the catalogue's list.
        for (const auto& def : c_.blendableSkins) blendableSkins_[def.name] = Prototype<BlendableSkin>(def.name);
        r_.templates.decorations3D = Prototype<Decorations3D>(DECORATIONS_3D);
        r_.templates.decorations2D = Prototype<Decorations2D>(DECORATIONS_2D);
        for (const auto& def : c_.customers) {
            auto* customer = Prototype<Customer>(def.name);
            r_.templates.customers.emplace_back(customer);
            // The type is read from the built component, not from the definition. A normal
            // customer is thus in both lists, as the same object.
            if (customer->customerType == CustomerType::Normal) r_.templates.normalCustomers.emplace_back(customer);
        }
        r_.templates.UICoin = c_.uiCoin;
        r_.bar = Prototype<BarController>(c_.bar.name);
        for (const auto& def : c_.luckyWheels) r_.templates.luckyWheels.emplace_back(Prototype<LuckyWheel>(def.name));
        BuildEffectsAndSounds(r_, prototypes_, c_, materials_);

        Vegetables();
        Basics();
        Prizes();
        Environments();
        Levels();
        Paths();
        Lists();
    }

private:
    // Instantiates a registered template under the inactive prototypes node and returns its
    // component. A name that cannot be built and an object without the wanted component both throw
    // ContentError, so a non-null result is certain and callers need no test. The pointer belongs
    // to the scene object, which stays under that node.
    template <class T>
    T* Prototype(const std::string& templateName) {
        SceneObject* object = engine::Templates::Instantiate(templateName, &prototypes_.transform());
        if (!object) throw ContentError("template \"" + templateName + "\" could not be built");
        // The later lookups, such as FindTable and FindCustomer, compare the object's name with
        // the content's, so the prototype must bear exactly the template name.
        object->name = templateName;
        T* component = object->GetComponent<T>();
        if (!component) throw ContentError("template \"" + templateName + "\" has no component of the expected kind");
        return component;
    }

    // Makes the vegetable assets and ties each to its skin prototypes. A skin name that is not
    // among the blendable skins makes at() throw std::out_of_range, so names are expected to have
    // been checked when the content was loaded.
    void Vegetables() {
        // Rotten variants are reached through their blendable, not listed as skins of their own.
        for (const auto& def : c_.blendableSkins)
            if (!def.rotten) r_.blendableSkins.emplace_back(blendableSkins_.at(def.name));
        for (const VegetableDef& def : c_.vegetables) {
            auto v = std::make_shared<Vegetable>();
            v->name = def.name;
            v->displayName = def.name;
            v->price = def.price;
            v->alwaysUnlocked = def.alwaysUnlocked;
            v->isSpecial = def.isSpecial;
            v->isProgressionUnlockOnly = def.isProgressionUnlockOnly;
            v->skin = blendableSkins_.at(def.skin);
            // A vegetable without a rotten form keeps this unset.
            if (!def.rottenSkin.empty()) v->rottenSkin = blendableSkins_.at(def.rottenSkin);
            v->color = def.color;
            v->rottenColor = def.rottenColor;
            v->effectsColor = def.effectsColor;
            v->uiIcon = def.uiIcon;
            v->rottenUiIcon = def.rottenUiIcon;
            v->luckyWheelUiIcon = def.luckyWheelUiIcon;
            v->useDefaultCurve = def.useDefaultCurve;
            v->blendingCurve = def.blendingCurve;
            v->blendTimeMultiplier = def.blendTimeMultiplier;
            v->rottenBlendTimeMultiplier = def.rottenBlendTimeMultiplier;
            v->handOffsetRange = RangeF(def.handOffsetRange.first, def.handOffsetRange.second);
            v->category = static_cast<Vegetable::Category>(def.category);
            v->showInInventory = def.showInInventory;
            // Comes after every field is set, so that the check sees the finished vegetable, and
            // before it is shared through the map and the list.
            v->OnValidate();
            // The map and the catalogue hold the same object: stages, cocktails and prizes found
            // by name refer to the very vegetable listed in the catalogue. The map goes away with
            // the assembly, the list keeps the vegetable alive.
            vegetables_[def.name] = v;
            r_.vegetables.push_back(v);
        }
    }

    // Fills the catalogue's fixed fields from the content's keyed tables. Each array pairs a
    // content key with the address of the field it fills, so a new field needs a row here and a
    // key in the content.
    void Basics() {
        auto& s = r_.sprites;
        const std::pair<const char*, SpriteName*> sprites[] = {
            {"settingsButtonEnabled", &s.settingsButtonEnabled}, {"settingsButtonDisabled", &s.settingsButtonDisabled},
            {"activeUpgradeButton", &s.activeUpgradeButton},     {"inactiveUpgradeButton", &s.inactiveUpgradeButton},
            {"adUpgradeButton", &s.adUpgradeButton},             {"coinIcon", &s.coinIcon},
            {"inactiveCoinIcon", &s.inactiveCoinIcon},           {"moneyIcon", &s.moneyIcon},
            {"wheelIcon", &s.wheelIcon},                         {"luckyWheelMoneyIcon", &s.luckyWheelMoneyIcon},
            {"luckyWheelPrizeMoneyIcon", &s.luckyWheelPrizeMoneyIcon},
            {"levelProgressionMoneyIcon", &s.levelProgressionMoneyIcon}, {"emptyItem", &s.emptyItem}};
        // at() throws std::out_of_range for a key that is missing, so every sprite named above is
        // required. The curves and phrases below work the same way.
        for (const auto& [key, field] : sprites) *field = c_.sprites.at(key);

        auto& m = r_.materials;
        const std::pair<const char*, std::shared_ptr<engine::Material>*> mats[] = {
            {"levelRewardGlassMaterial", &m.levelRewardGlassMaterial}, {"bloodyBlade", &m.bloodyBlade},
            {"jarBlood", &m.jarBlood},                                 {"jarBloodFriendly", &m.jarBloodFriendly},
            {"envDayMaterial", &m.envDayMaterial},                     {"envDuskMaterial", &m.envDuskMaterial},
            {"cloudDayMaterial", &m.cloudDayMaterial},                 {"cloudDuskMaterial", &m.cloudDuskMaterial}};
        // Two lookups in a row: the key gives a material name, and the name gives the material. A
        // missing key throws, whereas a name the library does not hold yields null.
        for (const auto& [key, field] : mats) *field = materials_.Get(c_.catalogueMaterials.at(key));

        auto& cv = r_.curves;
        const std::pair<const char*, engine::AnimationCurve*> curves[] = {
            {"blending", &cv.blending},         {"blending2", &cv.blending2},
            {"blending3", &cv.blending3},       {"blending4", &cv.blending4},
            {"juiceSplatterX", &cv.juiceSplatterX}, {"juiceSplatterY", &cv.juiceSplatterY},
            {"luckyWheelCharComeInRotation", &cv.luckyWheelCharComeInRotation}};
        for (const auto& [key, field] : curves) *field = c_.curves.at(key);

        auto& col = r_.colors;
        const std::pair<const char*, engine::Color*> colors[] = {{"blood", &col.blood},
                                                                 {"rewardFill", &col.rewardFill},
                                                                 {"handFriendlyInside", &col.handFriendlyInside},
                                                                 {"handBloodyInside", &col.handBloodyInside}};
        // Colours are optional, unlike the other tables: a key that is absent leaves the
        // catalogue's default colour.
        for (const auto& [key, field] : colors)
            if (auto found = c_.colors.find(key); found != c_.colors.end()) *field = found->second;

        auto& p = r_.phrases;
        const std::pair<const char*, std::vector<std::string>*> phrases[] = {
            {"fingerCutPhrases", &p.fingerCutPhrases}, {"gameOverPhrases", &p.gameOverPhrases},
            {"perfectPhrases", &p.perfectPhrases},     {"greatPhrases", &p.greatPhrases},
            {"goodPhrases", &p.goodPhrases},           {"badPhrases", &p.badPhrases},
            {"yuckPhrases", &p.yuckPhrases},           {"luckyWheelPhrases", &p.luckyWheelPhrases},
            {"normalHeaders", &p.normalHeaders},       {"rottenHeaders", &p.rottenHeaders},
            {"rottenBlendables", &p.rottenBlendables}, {"frankRottenBlendables", &p.frankRottenBlendables}};
        for (const auto& [key, field] : phrases) *field = c_.phrases.at(key);

        // Category keys are cast to the enum of their own kind, so equal keys in the three tables
        // may mean different categories. Categories not listed simply get no entry.
        for (const auto& [key, text] : c_.vegetableCategoryNames)
            r_.strings.vegetableCategoryNames[static_cast<Vegetable::Category>(key)] = text;
        for (const auto& [key, text] : c_.juiceGlassCategoryNames)
            r_.strings.juiceGlassCategoryNames[static_cast<JuiceGlass::Category>(key)] = text;
        for (const auto& [key, text] : c_.decorationCategoryNames)
            r_.strings.decorationCategoryNames[static_cast<UnlockableTag::Category>(key)] = text;
    }

    // Makes the money and free spin prizes, which are neither prototypes nor vegetables and so
    // have no list of their own in the catalogue. The unlock path owns them through ownedPrizes;
    // that matters because Item hands them out as plain pointers, which would dangle once this
    // assembly and its maps are gone.
    void Prizes() {
        prizePath_ = std::make_shared<LuckyWheelUnlockPath>();
        prizePath_->name = "LuckyWheelUnlockPath";
        for (const MoneyDef& def : c_.money) {
            auto money = MakeMoney(def);
            money_[def.name] = money;
            prizePath_->ownedPrizes.push_back(money);
        }
        for (const FreeSpinDef& def : c_.freeSpins) {
            auto spins = MakeFreeSpin(def);
            freeSpins_[def.name] = spins;
            prizePath_->ownedPrizes.push_back(spins);
        }
        // Both names must be among the money entries just made; at() throws otherwise.
        r_.unlockables.normalMoney = money_.at(c_.normalMoney);
        r_.unlockables.bigMoney = money_.at(c_.bigMoney);
    }

    // Refers to prototypes already in the catalogue, so it runs after they are listed. An override
    // material whose name the library does not know becomes null.
    void Environments() {
        for (const EnvironmentDef& def : c_.environments) {
            auto environment = std::make_shared<Environment>();
            environment->name = def.name;
            environment->blenderSkinTemplate = r_.GetBlenderByName(def.blender);
            environment->handSkinTemplate = r_.GetHandByName(def.hand);
            environment->tableSkinTemplate = FindTable(def.table);
            environment->overrideMaterials.blenderOverrideMaterial = materials_.Get(def.blenderOverrideMaterial);
            environment->overrideMaterials.handOverrideMaterial = materials_.Get(def.handOverrideMaterial);
            environment->overrideMaterials.tableOverrideMaterial = materials_.Get(def.tableOverrideMaterial);
            environments_[def.name] = environment;
            r_.environments.push_back(environment);
        }
    }

    // A linear search by object name, where the first match wins and null means there is none.
    // FindCustomer and FindEffect follow the same pattern over their own lists.
    TableSkin* FindTable(const std::string& name) const {
        for (const auto& table : r_.tableSkins)
            if (table && table->gameObject().name == name) return table.Get();
        return nullptr;
    }

    engine::Ref<Customer> FindCustomer(const std::string& name) const {
        for (const auto& customer : r_.templates.customers)
            if (customer && customer->gameObject().name == name) return customer;
        return nullptr;
    }

    // Depends on BuildEffectsAndSounds having filled the effects before any level is made.
    engine::Ref<CocktailEffect> FindEffect(const std::string& name) const {
        for (const auto& effect : r_.effects.cocktailEffects)
            if (effect && effect->gameObject().name == name) return effect;
        return nullptr;
    }

    // Searches the catalogue's own 3D set, so the tag returned is that of the prototype and not
    // that of the copy inside a glass.
    engine::Ref<UnlockableTag> FindDecoration(const std::string& name) const {
        return r_.templates.decorations3D ? r_.templates.decorations3D->FindUnlockableByName(name) : nullptr;
    }

    // Turns one stage definition into an asset with its names resolved. Glass and effect may be
    // left out and then stay unset. A customer or decoration name that is not found is still
    // pushed, as null, so the lists keep the length and order of the definition; the names are
    // expected to be checked beforehand.
    std::shared_ptr<GameStage> Stage(const StageDef& def) const {
        auto stage = std::make_shared<GameStage>();
        stage->name = def.title;
        stage->title = def.title;
        stage->maxReward = def.maxReward;
        for (const auto& [vegetable, count] : def.tasks) stage->tasks.push_back({vegetables_.at(vegetable), count});
        // In random mode the pair bounds the total number of vegetables, and the tasks above
        // remain as listed. Otherwise the stage keeps its default spawn mode and no range is set.
        if (def.randomSpawn) {
            stage->vegiesSpawnMode = GameStage::SpawnMode::Random;
            stage->SetTotalVegieCountRange(RangeI(def.randomTaskCount.first, def.randomTaskCount.second));
        }
        if (!def.glass.empty()) stage->glass = r_.GetJuiceGlassByName(def.glass);
        if (!def.effect.empty()) stage->effect = FindEffect(def.effect);
        for (const std::string& name : def.customers) stage->customers.push_back(FindCustomer(name));
        for (const std::string& name : def.decorations) stage->decorations.push_back(FindDecoration(name));
        stage->randomPosition = def.randomPosition;
        stage->decorationPosition = static_cast<GameStage::DecorationPosition>(def.decorationPosition);
        // Has to follow the last field, as Validate works on the stage as it stands at that
        // moment.
        stage->Validate();
        return stage;
    }

    // Shared by tutorial and ordinary levels. Each stage is validated on its own inside Stage
    // before the level as a whole is. A level that names no environment keeps it unset; one that
    // names an unknown environment throws.
    std::shared_ptr<GameLevel> Level(const LevelDef& def) const {
        auto level = std::make_shared<GameLevel>();
        level->name = def.name;
        if (!def.environment.empty()) level->environment = environments_.at(def.environment);
        for (const StageDef& stage : def.stages) level->stages.push_back(Stage(stage));
        level->Validate();
        return level;
    }

    void Levels() {
        for (const LevelDef& def : c_.tutorialLevels) r_.tutorialLevels.push_back(Level(def));
        for (const LevelDef& def : c_.levels) r_.levels.push_back(Level(def));
        // Holds the cocktails made so far, so that a generator can refer to them by name.
        std::map<std::string, std::shared_ptr<GameCocktail>> byName;
        for (const CocktailDef& def : c_.cocktails) {
            auto cocktail = std::make_shared<GameCocktail>();
            cocktail->name = def.name;
            cocktail->isGenerator = def.isGenerator;
            cocktail->generatorFromLevel = def.generatorFromLevel;
            if (!def.environment.empty()) cocktail->environment = environments_.at(def.environment);
            cocktail->title = def.title;
            cocktail->price = def.price;
            if (!def.glass.empty()) cocktail->glass = r_.GetJuiceGlassByName(def.glass);
            if (!def.effect.empty()) cocktail->effect = FindEffect(def.effect);
            for (const std::string& name : def.customers) cocktail->customers.push_back(FindCustomer(name));
            for (const std::string& name : def.decorations) cocktail->decorations.push_back(FindDecoration(name));
            cocktail->randomPosition = def.randomPosition;
            cocktail->decorationPosition = static_cast<GameStage::DecorationPosition>(def.decorationPosition);
            for (const std::string& name : def.vegetables) cocktail->vegetables.push_back(vegetables_.at(name));
            // Only cocktails earlier in the content can be found. If C lists A and B, both must
            // stand before C; a later one, or C itself, is not in the map yet and at() throws.
            // This also rules out cycles between generators.
            for (const std::string& name : def.randomCocktails) cocktail->randomCocktails.push_back(byName.at(name));
            cocktail->Validate();
            byName[def.name] = cocktail;
            r_.cocktails.push_back(cocktail);
        }
    }

    // Resolves a typed name to the one object the assembly or the catalogue holds for it. Prizes
    // and vegetables come from the name maps and throw when unknown; a table that is not found
    // gives null. The result is a plain pointer that passes on no ownership, so its target must be
    // kept alive elsewhere, as the catalogue and ownedPrizes do.
    IUnlockable* Item(const TypedName& item) const {
        switch (item.type) {
            case UnlockableType::Money: return money_.at(item.name).get();
            case UnlockableType::FreeSpin: return freeSpins_.at(item.name).get();
            case UnlockableType::Blendable: return vegetables_.at(item.name).get();
            case UnlockableType::Table: return FindTable(item.name);
            default: return r_.GetUnlockableByName(item.name, item.type);
        }
    }

    // Gives null when the item is not a Skin or was not found. The callers store the result
    // without a test, so their lists in the content should name skins alone.
    Skin* SkinItem(const TypedName& item) const { return dynamic_cast<Skin*>(Item(item)); }

    // Completes the path begun in Prizes and hands it to the catalogue. Each sequence of the
    // content becomes one list in its own order: two sequences of three items make two lists of
    // three, not one of six.
    void Paths() {
        for (const auto& sequence : c_.luckyWheelPath) {
            LuckyWheelUnlockPath::ObjectList list;
            for (const TypedName& item : sequence) list.list.push_back(Item(item));
            prizePath_->mainWheelUnlockables.push_back(std::move(list));
        }
        r_.luckyWheelUnlockPath = prizePath_;
        auto progression = std::make_shared<LevelProgressionUnlockPath>();
        progression->name = "LevelProgressionUnlockPath";
        for (const TypedName& item : c_.levelProgressionPath) progression->unlockPath.emplace_back(SkinItem(item));
        r_.levelProgressionUnlockPath = progression;
    }

    // The remaining short lists. They need no objects of their own, only references to what the
    // earlier steps made, so this step can stand last.
    void Lists() {
        for (const TypedName& item : c_.chestBoxSkins) r_.unlockables.chestBoxSkins.emplace_back(SkinItem(item));
        for (const TypedName& item : c_.randomOfferRewards) r_.randomOfferRewards.emplace_back(SkinItem(item));
        for (const std::string& name : c_.bonusLevelVegetables) r_.bonusLevelVegetables.push_back(vegetables_.at(name));
    }

    // References, not owners: the catalogue, prototypes node, content and materials must outlive
    // Run. The assembly is a temporary that is dropped right after it.
    ResourceManager& r_;
    SceneObject& prototypes_;
    const ContentSet& c_;
    const Materials& materials_;
    // Plain pointers, as the components belong to the prototype objects in the scene. The maps
    // below share ownership of their assets with the catalogue or the prize path.
    std::map<std::string, BlendableSkin*> blendableSkins_;
    std::map<std::string, std::shared_ptr<Vegetable>> vegetables_;
    std::map<std::string, std::shared_ptr<MoneyUnlockable>> money_;
    std::map<std::string, std::shared_ptr<FreeSpinUnlockable>> freeSpins_;
    std::map<std::string, std::shared_ptr<Environment>> environments_;
    std::shared_ptr<LuckyWheelUnlockPath> prizePath_;
};

}  // namespace

// Registration must come first, since the assembly creates its prototypes by instantiating the
// templates by name. The registered builders keep the content and the materials alive after this
// returns; the catalogue itself belongs to the scene under host, and a ContentError from the
// assembly passes through to the caller.
ResourceManager& BuildResourceManager(SceneObject& host, const std::shared_ptr<const ContentSet>& content) {
    auto materials = std::make_shared<const Materials>(*content);
    auto templates = std::make_shared<TemplateSet>(content, materials);
    TemplateSet::RegisterAll(templates);

    // The catalogue object stays inactive while it is filled, so its creation step (registering
    // itself, turning cocktails into levels) sees the finished lists.
    SceneObject* object = SceneObject::Create("Resources", &host.transform());
    object->SetActive(false);
    auto* catalogue = object->AddComponent<ResourceManager>();
    SceneObject* prototypes = SceneObject::Create("Templates", &object->transform());
    // Inactive in its own right, not just through its parent. When the catalogue object is
    // switched on below, the prototypes beneath this node stay inactive and serve only as sources
    // to copy and look up.
    prototypes->SetActive(false);
    CatalogueAssembly(*catalogue, *prototypes, *content, *materials).Run();
    // Must remain the last step: anything added to the catalogue after this would be missed by the
    // work it does on becoming active.
    object->SetActive(true);
    return *catalogue;
}

}  // namespace content
