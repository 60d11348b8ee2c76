/*
 * Drives the elements laid over the 3D scene during play and the separate grid of blendables.
 * Lists are built by copying a template object once per entry, with the template itself switched
 * off so that only the copies show. GlassMarkers builds its markers in Show and pins them to the
 * glass in LateUpdate, while StageFruits builds its entries from GameLogic's blendables and steps
 * through them by GameLogic's blended count. Hiding usually fires an animator trigger and leaves a
 * short coroutine to deactivate the object after the animation. Game objects are looked up at the
 * time of use and tested, since they may be absent.
 */
#include "ui/HudUI.h"

#include <cstdint>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "data/Vegetable.h"
#include "foundation/Audio.h"
#include "foundation/CollectionExt.h"
#include "foundation/QuorvelUI.h"
#include "gameplay/BlendableObject.h"
#include "gameplay/Blender.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/GameLogic.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/Player.h"
#include "gameplay/World.h"
#include "platform/Scene.h"
#include "ui/GameUI.h"
#include "ui/StageProgressionUI.h"

// Each name is hashed once here and must match a trigger in the animator that receives it; classes
// sharing a name such as "Show" still keep their own constant.
const int HudUI::POP_TRIGGER = engine::Animator::StringToHash("Pop");
const int GlassMarkers::SHOW_TRIGGER = engine::Animator::StringToHash("Show");
const int GlassMarkers::HIDE_TRIGGER = engine::Animator::StringToHash("Hide");
const int GlassMarkers::COMPLETE_TRIGGER = engine::Animator::StringToHash("Complete");
const int LevelUI::HIDE_TRIGGER = engine::Animator::StringToHash("Hide");
const int LevelUI::SHOW_TRIGGER = engine::Animator::StringToHash("Show");
const int StageFruits::HIDE_TRIGGER = engine::Animator::StringToHash("Hide");
const int StageFruits::SHOW_TRIGGER = engine::Animator::StringToHash("Show");
const int BlendableUIElement::POP_TRIGGER = engine::Animator::StringToHash("Pop");

namespace {
// A fresh copy of a scene template object (the registered template of the same name) under a parent.
template <class T>
T* CopyUnder(const T* templateComponent, engine::Transform& parent) {
    // The template is found by its object's name, so renaming that object breaks the copy. Callers
    // must handle null, which stands for no template, no copy or a copy without the component T.
    if (!templateComponent) return nullptr;
    engine::SceneObject* copy = engine::Templates::Instantiate(templateComponent->gameObject().name, &parent);
    if (!copy) return nullptr;
    // Templates are switched off once a list is built, so a copy is switched on explicitly instead
    // of relying on the state it starts in.
    copy->SetActive(true);
    return copy->GetComponent<T>();
}
}  // namespace

// ---- the HUD ----

void HudUI::Awake() {
    if (painTextAnimator) painTextAnimator->gameObject().SetActive(false);
    if (thumbsUp) thumbsUp->SetActive(false);
    if (thumbsDown) thumbsDown->SetActive(false);
}

void HudUI::ShowPainText(PainType painType) {
    if (painTextAnimator) {
        // The object has been hidden since Awake, and an animator on an inactive object cannot
        // play, so activation comes before the trigger.
        painTextAnimator->gameObject().SetActive(true);
        painTextAnimator->SetTrigger(POP_TRIGGER);
    }
    // The pop above does not depend on the phrases: without resources it still plays, with
    // whatever text was there before.
    ResourceManager* resources = The::resources.Get();
    if (!painText || !resources) return;
    painText->text = CollectionExt::GetRandomOrDefault(painType == PainType::Light ? resources->phrases.fingerCutPhrases
                                                                                   : resources->phrases.gameOverPhrases);
}

// ---- the glass markers ----

void GlassMarkers::Show(bool setup) {
    // Without setup the call ends here, and markers are neither rebuilt nor scheduled to appear.
    if (!setup) return;
    markers.clear();
    World* world = The::world.Get();
    if (world && content && markerElementTemplate) {
        for (const auto& [icon, outline] : world->GetSpritesForGlassMarkersForStageIdx(GameLogic::stageIndex)) {
            GlassMarkerUIElement* marker = CopyUnder(markerElementTemplate.Get(), content->transform());
            if (!marker) continue;
            if (marker->markerIcon) marker->markerIcon->sprite = icon;
            if (marker->markerOutlineIcon) marker->markerOutlineIcon->sprite = outline;
            if (marker->completedIcon) marker->completedIcon->gameObject().SetActive(false);
            // The place in this list carries meaning: LateUpdate derives a marker's height from
            // its index and matches the index against the current colour, so the sprites' order
            // must be kept.
            markers.emplace_back(marker);
        }
    }
    if (markerElementTemplate) markerElementTemplate->gameObject().SetActive(false);
    // The sequence runs on GameLogic because ShowSequence switches this object off and on, and its
    // coroutine should not hang on that. The handle is kept so that Hide can cancel the wait.
    if (GameLogic* logic = The::gameLogic.Get()) showCoroutine = logic->StartCoroutine(ShowSequence());
}

engine::Sequence GlassMarkers::ShowSequence() {
    co_yield engine::WaitForSeconds{1.0f};
    // Off and on again restarts the markers' animations.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    if (animator) {
        // A hide trigger that has not been consumed yet would otherwise fire right after the show.
        animator->ResetTrigger(HIDE_TRIGGER);
        animator->SetTrigger(SHOW_TRIGGER);
    }
    // An empty handle means that no show is pending, so a later Hide does not try to stop a
    // finished coroutine.
    showCoroutine = {};
}

void GlassMarkers::Hide(bool animate) {
    GameLogic* logic = The::gameLogic.Get();
    // The pending show is cancelled before the active check below; otherwise markers hidden during
    // the 1 s wait would come back when it ended. GameLogic started the coroutine, so GameLogic
    // has to stop it.
    if (showCoroutine) {
        if (logic) logic->StopCoroutine(showCoroutine);
        showCoroutine = {};
    }
    if (!gameObject().activeInHierarchy()) return;
    if (!animate) {
        gameObject().SetActive(false);
        return;
    }
    if (animator) {
        animator->ResetTrigger(SHOW_TRIGGER);
        animator->SetTrigger(HIDE_TRIGGER);
    }
    // This handle is not kept, so a following Show does not cancel the hide. The timing keeps them
    // in order: with both called together, the object goes off after 0.2 s and comes on after 1 s.
    if (logic) logic->StartCoroutine(HideSequence());
}

engine::Sequence GlassMarkers::HideSequence() {
    co_yield engine::WaitForSeconds{0.2f};
    gameObject().SetActive(false);
}

void GlassMarkers::LateUpdate() {
    Blender* blender = The::blender.Get();
    JuiceGlass* glass = blender && blender->skin ? blender->skin->glass.Get() : nullptr;
    // With no glass or either end point missing, the markers stay where they were last placed.
    if (!glass || !glass->bottomPoint || !glass->topPoint) return;
    GameUI* ui = The::gameUI.Get();
    GameLogic* logic = The::gameLogic.Get();
    BlendableObject* blendable = The::blendable.Get();
    Player* player = The::player.Get();
    const engine::Vector3 bottom = glass->bottomPoint->position();
    const engine::Vector3 top = glass->topPoint->position();
    const int n = static_cast<int>(markers.size());
    for (int j = 0; j < n; ++j) {
        GlassMarkerUIElement* marker = markers[static_cast<std::size_t>(j)].Get();
        if (!marker) continue;
        // Heights split the glass evenly and the last marker sits at the top point: three markers
        // get 1/3, 2/3 and 1. The division is safe from zero because the loop body needs at least
        // one marker.
        const float t = static_cast<float>(j + 1) / static_cast<float>(n);
        const engine::Vector3 point = engine::Vector3::Lerp(bottom, top, t) + engine::Vector3{0.5f, 0, 0};
        if (marker->rectTransform && ui && ui->canvasRect)
            marker->rectTransform->SetAnchoredPosition(
                Quorvel::UI::UI::WorldToCanvas(*marker->rectTransform, point, *ui->canvasRect, false));
        // The colour index is compared with j + 1, so marker 0 can complete only while the index
        // is 1. The cut must also have reached 0.2 and the player must have hit the perfect point.
        const bool complete = logic && logic->colorIndex == j + 1 && blendable && blendable->cutAmount >= 0.2f &&
                              player && player->reachedPerfect && !marker->animationTriggered;
        if (!complete) continue;
        if (marker->animator) marker->animator->SetTrigger(COMPLETE_TRIGGER);
        // The condition can hold for many frames in a row; this latch keeps the animation and the
        // sound to one go per marker. Markers built by a later Show start with it cleared.
        marker->animationTriggered = true;
        if (ResourceManager* resources = The::resources.Get())
            Audio::PlayClip(resources->sounds.goodGlassChoice.get(), 1, 1, false);
    }
}

// ---- the level label ----

void LevelUI::Start() { Show(); }

// Writes the number exactly as given, whereas Show adds one to the saved level, so a caller has to
// pass the number to be displayed.
void LevelUI::SetLevel(int level) {
    if (levelText) levelText->text = "LEVEL " + std::to_string(level);
}

void LevelUI::Show() {
    // Shown wide: the level after the very last one still reads as a number, not a wrap-around.
    const std::int64_t level = static_cast<std::int64_t>(Var::gameSaveData.levelPack.overallLevel) + 1;
    if (levelText) levelText->text = "LEVEL " + std::to_string(level);
    if (gameObject().activeInHierarchy()) {
        if (animator) animator->SetTrigger(SHOW_TRIGGER);
    } else {
        // An inactive label is only activated, without a trigger; the trigger is for a label that
        // is already up.
        gameObject().SetActive(true);
    }
}

void LevelUI::Hide(bool disable) {
    if (!gameObject().activeInHierarchy()) return;
    if (animator) animator->SetTrigger(HIDE_TRIGGER);
    // Without disable the object stays active after the animation, so the next Show goes through
    // the trigger.
    if (disable) StartCoroutine(DisableSequence());
}

engine::Sequence LevelUI::DisableSequence() {
    co_yield engine::WaitForSeconds{0.5f};
    gameObject().SetActive(false);
}

// ---- the blendable list ----

void BlendableUIElement::Setup(std::shared_ptr<Vegetable> vegetable) {
    // A null vegetable is still stored, but the images then keep their former sprites.
    representingObject = std::move(vegetable);
    if (!representingObject) return;
    const SpriteName icon = representingObject->GetUiIcon();
    // Both pictures get the same icon, as SetStatus switches between the two instead of changing a
    // sprite.
    if (filledImage) filledImage->sprite = icon;
    if (emptyImage) emptyImage->sprite = icon;
}

void BlendableUIElement::SetStatus(BlendableStatus newStatus) {
    // A new element starts as Blended, so setting Blended on it changes nothing.
    // RefreshBlendableList gives each entry Active or Ready, which does set the pictures.
    if (newStatus == status) return;
    // Only Ready shows the filled picture; Active and Blended both show the empty one.
    if (filledImage) filledImage->gameObject().SetActive(newStatus == BlendableStatus::Ready);
    if (emptyImage) emptyImage->gameObject().SetActive(newStatus != BlendableStatus::Ready);
    status = newStatus;
}

void BlendableUIElement::Pop() {
    if (animator) animator->SetTrigger(POP_TRIGGER);
}

void StageFruits::Start() { RefreshBlendableList(); }

void StageFruits::RefreshBlendableList() {
    if (!content || !blendableUiElementTemplate) return;
    engine::DestroyChildren(content->transform());
    // These references point at the entries just destroyed, so they are dropped before the new
    // ones are made.
    blendableElements.clear();
    currentBlendable = nullptr;
    blendableUiElementTemplate->gameObject().SetActive(true);
    GameLogic* logic = The::gameLogic.Get();
    const int n = logic ? static_cast<int>(logic->blendables.size()) : 0;
    const float entryHeight =
        blendableUiElementTemplate->rectTransform ? blendableUiElementTemplate->rectTransform->sizeDelta.y : 0;
    // Two margins, n entries and the gaps between them: with the default 15 for both and three
    // entries 100 high, 30 + 300 + 30 = 360.
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                       2 * offset + static_cast<float>(n) * entryHeight + static_cast<float>(n - 1) * gap);
    engine::Vector2 p{0, -offset};
    for (int i = 0; i < n; ++i) {
        BlendableUIElement* entry = CopyUnder(blendableUiElementTemplate.Get(), content->transform());
        if (!entry) continue;
        if (entry->rectTransform) entry->rectTransform->SetAnchoredPosition(p);
        // With entries 100 high the positions run -15, -130, -245. A failed copy is skipped before
        // this step, so the next entry takes its place instead of leaving a hole.
        p.y -= gap + entryHeight;
        entry->Setup(logic->blendables[static_cast<std::size_t>(i)]);
        if (i == 0) {
            entry->SetStatus(BlendableUIElement::BlendableStatus::Active);
            currentBlendable = entry;
        } else {
            entry->SetStatus(BlendableUIElement::BlendableStatus::Ready);
        }
        blendableElements.emplace_back(entry);
    }
    blendableUiElementTemplate->gameObject().SetActive(false);
}

void StageFruits::SetNextBlendable() {
    // Marked before the range check, so finishing the last blendable still shows it as blended
    // although no next entry exists.
    if (currentBlendable) currentBlendable->SetStatus(BlendableUIElement::BlendableStatus::Blended);
    GameLogic* logic = The::gameLogic.Get();
    if (!logic || logic->blendedCount < 0 || logic->blendedCount >= static_cast<int>(blendableElements.size())) return;
    // The count doubles as the index of the next entry: with one blended, entry 1 becomes active.
    // GameLogic must therefore raise the count before this call, or the entry just finished turns
    // active again.
    currentBlendable = blendableElements[static_cast<std::size_t>(logic->blendedCount)];
    if (currentBlendable) currentBlendable->SetStatus(BlendableUIElement::BlendableStatus::Active);
}

void StageFruits::Show() {
    if (animator) animator->SetTrigger(SHOW_TRIGGER);
}

// Only starts the animation; the object stays active unless the caller also runs HideSequence.
void StageFruits::Hide() {
    if (animator) animator->SetTrigger(HIDE_TRIGGER);
}

engine::Sequence StageFruits::HideSequence() {
    co_yield engine::WaitForSeconds{0.2f};
    gameObject().SetActive(false);
}

// ---- the blendable grid ----

void VeggieGridItem::SetIcon(const SpriteName& sprite) {
    if (iconImg) iconImg->sprite = sprite;
}

void VeggieGridItem::SetProgressEnabled(bool enabled) {
    if (taskText) taskText->gameObject().SetActive(enabled);
    if (progressBarObj) progressBarObj->SetActive(enabled);
}

void VeggieGridItem::SetProgressValues(const std::string& task, const std::string& progressText) {
    if (taskText) taskText->text = task;
    if (progressBarText) progressBarText->text = progressText;
}

void VeggieGridItem::SetIsSelected(bool selected) {
    if (selectedImg) selectedImg->SetEnabled(selected);
}

void VeggiesUI::Open() {
    gameObject().SetActive(true);
    LoadVegiesGrid();
}

void VeggiesUI::Close() { gameObject().SetActive(false); }

void VeggiesUI::LoadVegiesGrid() {
    ClearGrid();
    ResourceManager* resources = The::resources.Get();
    if (!resources) return;
    for (std::size_t i = 0; i < resources->vegetables.size(); ++i)
        AddGridItem(resources->vegetables[i], static_cast<int>(i));
}

void VeggiesUI::ClearGrid() {
    if (gridContent) {
        // The loop stops at 1, so the child at index 0 survives, and a template kept inside the
        // grid has to be that first child. Going from the end keeps the remaining indices valid
        // whether or not a destroyed child leaves at once.
        for (int i = gridContent->childCount() - 1; i >= 1; --i) engine::Destroy(&gridContent->GetChild(i).gameObject());
    }
    if (vegiesGridItemTemplate) vegiesGridItemTemplate->SetActive(false);
}

void VeggiesUI::AddGridItem(const std::shared_ptr<Vegetable>& vegetable, int index) {
    if (!vegiesGridItemTemplate || !gridContent || !vegetable) return;
    engine::SceneObject* copy = engine::Templates::Instantiate(vegiesGridItemTemplate->name, gridContent);
    if (!copy) return;
    const SpriteName icon = vegetable->GetUiIcon();
    if (copy->transform().childCount() > 0) {
        // The first child's picture is set directly, so it gets the icon even when the copy
        // carries no VeggieGridItem.
        if (auto* image = copy->transform().GetChild(0).gameObject().GetComponent<engine::Image>()) image->sprite = icon;
    }
    copy->SetActive(true);
    auto* item = copy->GetComponent<VeggieGridItem>();
    if (!item) return;
    item->assignedVeggie = vegetable;
    item->SetIcon(icon);
    item->SetProgressEnabled(false);
    item->SetIsSelected(false);
    if (item->eventTrigger) {
        // The handler outlives this call, so it holds references it can test when the click comes
        // instead of bare pointers to the panel and the cell.
        engine::Ref<VeggiesUI> self(this);
        engine::Ref<VeggieGridItem> cell(item);
        item->eventTrigger->onClick.AddListener([self, cell] {
            if (self && cell) self->GridItem_OnClick(*cell);
        });
    }
    // Cells 0 and 1 keep the progress widgets hidden; from index 2 on they are shown.
    if (index > 1) {
        item->SetProgressEnabled(true);
        item->SetProgressValues("MAKE JUICES", "0/10");
    }
}

void VeggiesUI::GridItem_OnClick(VeggieGridItem& sender) {
    // The old cell is cleared before the new one is set, so clicking the selected cell again
    // leaves it selected.
    if (selectedGridItem) selectedGridItem->SetIsSelected(false);
    sender.SetIsSelected(true);
    selectedGridItem = &sender;
}
