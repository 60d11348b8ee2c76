#pragma once
// The in-play HUD over the 3D scene: the order cards, the glass markers beside the glass, the
// level label, the list of the level's blendables, the pain text and the thumb pictures; and the
// separate grid panel of every blendable.

#include <memory>
#include <string>
#include <vector>

#include "data/IUnlockable.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/UI.h"

class StageProgressionUI;
class Vegetable;

/// One marker beside the glass: where a task colour's layer ends.
class GlassMarkerUIElement : public engine::Component {
public:
    engine::Ref<engine::Image> markerIcon;
    engine::Ref<engine::Image> markerOutlineIcon;
    engine::Ref<engine::Image> completedIcon;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Animator> animator;  // "Complete"
    bool animationTriggered = false;         // "Complete" fired once this level
};

/// The markers pinned every frame beside the 3D glass.
class GlassMarkers : public engine::Component {
public:
    static const int SHOW_TRIGGER;
    static const int HIDE_TRIGGER;
    static const int COMPLETE_TRIGGER;

    engine::Ref<engine::Animator> animator;  // "Show", "Hide"
    engine::Ref<engine::RectTransform> content;
    engine::Ref<GlassMarkerUIElement> markerElementTemplate;
    std::vector<engine::Ref<GlassMarkerUIElement>> markers;
    engine::Coroutine showCoroutine;

    /// With setup, builds one marker per task colour and shows them 1 s later.
    void Show(bool setup);
    /// Cancels a pending show and hides the markers (after a 0.2 s animation when asked).
    void Hide(bool animate);
    /// Pins the markers beside the glass and completes the one whose layer was cut perfectly.
    void LateUpdate() override;

private:
    engine::Sequence ShowSequence();
    engine::Sequence HideSequence();
};

/// The "LEVEL n" label.
class LevelUI : public engine::Component {
public:
    static const int HIDE_TRIGGER;
    static const int SHOW_TRIGGER;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Text> levelText;

    /// The scene begins with the label reading the level being played.
    void Start() override;
    void SetLevel(int level);
    /// Shows the label for the level being played (the saved level + 1).
    void Show();
    /// Plays "Hide" when shown; with disable, deactivates it 0.5 s later.
    void Hide(bool disable);

private:
    engine::Sequence DisableSequence();
};

/// One entry of the blendable list.
class BlendableUIElement : public engine::Component {
public:
    enum class BlendableStatus { Blended = 0, Active = 1, Ready = 2 };
    static const int POP_TRIGGER;
    engine::Ref<engine::Animator> animator;  // "Pop"
    engine::Ref<engine::Image> filledImage;
    engine::Ref<engine::Image> emptyImage;
    engine::Ref<engine::RectTransform> rectTransform;
    BlendableStatus status = BlendableStatus::Blended;
    std::shared_ptr<Vegetable> representingObject;

    void Setup(std::shared_ptr<Vegetable> vegetable);
    void SetStatus(BlendableStatus newStatus);
    void Pop();
};

/// The vertical list of the level's blendables.
class StageFruits : public engine::Component {
public:
    static const int HIDE_TRIGGER;
    static const int SHOW_TRIGGER;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<BlendableUIElement> blendableUiElementTemplate;
    engine::Ref<BlendableUIElement> currentBlendable;
    std::vector<engine::Ref<BlendableUIElement>> blendableElements;
    float offset = 15;  // top and bottom margin
    float gap = 15;     // space between entries

    /// Builds the list when the scene begins.
    void Start() override;
    void RefreshBlendableList();
    void SetNextBlendable();
    void Show();
    void Hide();
    /// Deactivates the list 0.2 s after it was told to hide.
    engine::Sequence HideSequence();
};

/// One cell of the blendable grid.
class VeggieGridItem : public engine::Component {
public:
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> selectedImg;
    engine::Ref<engine::Button> eventTrigger;  // receives the cell's click
    engine::Ref<engine::Text> taskText;
    engine::Ref<engine::SceneObject> progressBarObj;
    engine::Ref<engine::Text> progressBarText;
    std::shared_ptr<Vegetable> assignedVeggie;

    void SetIcon(const SpriteName& sprite);
    void SetProgressEnabled(bool enabled);
    void SetProgressValues(const std::string& task, const std::string& progressText);
    void SetIsSelected(bool selected);
};

/// A grid of every blendable with single selection.
class VeggiesUI : public engine::Component {
public:
    engine::Ref<engine::SceneObject> vegiesGridItemTemplate;
    engine::Transform* gridContent = nullptr;
    engine::Ref<VeggieGridItem> selectedGridItem;

    void Open();
    void Close();
    void LoadVegiesGrid();
    void ClearGrid();
    void AddGridItem(const std::shared_ptr<Vegetable>& vegetable, int index);
    void GridItem_OnClick(VeggieGridItem& sender);
};

/// The HUD container, reached as The::gameUI->hud.
class HudUI : public engine::Component {
public:
    enum class PainType { Light = 0, Heavy = 1 };
    static const int POP_TRIGGER;

    engine::Ref<engine::SceneObject> thumbsUp;
    engine::Ref<engine::SceneObject> thumbsDown;
    engine::Ref<StageFruits> stageFruits;
    engine::Ref<StageProgressionUI> stageProgression;
    engine::Ref<GlassMarkers> glassMarkers;
    engine::Ref<LevelUI> levelUI;
    engine::Ref<engine::Text> painText;
    engine::Ref<engine::Animator> painTextAnimator;

    /// Creation: the pain text and both thumbs are hidden.
    void Awake() override;
    /// Pops a finger-cut (Light) or game-over (Heavy) phrase.
    void ShowPainText(PainType painType);
};
