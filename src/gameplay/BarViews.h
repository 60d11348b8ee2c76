// What the bar and the camera ask of the screens over them. The UI implements these and hands
// itself over when it is created, so the gameplay never includes the UI.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

/// The UI root's camera-snap flag: while set, camera moves snap instead of gliding.
class UpgradeTransitionView {
public:
    virtual ~UpgradeTransitionView() = default;
    /// True while camera moves should snap.
    virtual bool UpgradeTransition() const = 0;
    /// Sets or clears the snap flag.
    virtual void SetUpgradeTransition(bool value) = 0;
};

/// The bar upgrade screen as the fixtures and the tutorial zoom-out see it.
class BarScreenView {
public:
    virtual ~BarScreenView() = default;
    /// Starts or stops the continue button's pulse.
    virtual void SetContinueButtonAnimationStatus(bool canPulsate) = 0;
    /// Opens the screen (the end of the tutorial zoom-out).
    virtual void OpenBarUpgradeScreen() = 0;
};

/// The widget over one fixture.
class UpgradeSlotView : public engine::Component {
public:
    /// The fixture was tapped and selected.
    virtual void Select() = 0;
    /// The fixture was deselected.
    virtual void Deselect() = 0;
    /// Places the widget over its fixture again (after the camera moved).
    virtual void RefreshPositions() = 0;
};

/// A weak handle to a view: reads as null once the object that implements it is gone.
template <class View>
class ViewHandle {
public:
    ViewHandle() = default;
    /// A handle to `view`, alive as long as `owner` is.
    ViewHandle(const engine::Object* owner, View* view) : view_(view) {
        if (owner) token_ = owner->Token();
    }
    /// The view, or null when unset or its owner is gone.
    View* Get() const { return token_ && token_->alive ? view_ : nullptr; }
    View* operator->() const { return Get(); }
    /// True while the view is set and its owner alive.
    explicit operator bool() const { return Get() != nullptr; }

private:
    View* view_ = nullptr;
    std::shared_ptr<engine::LifeToken> token_;
};

/// Where the UI hands its views over; weak, so a reloaded scene's UI simply replaces them.
class BarViews {
public:
    static inline ViewHandle<UpgradeTransitionView> uiRoot;
    static inline ViewHandle<BarScreenView> upgradeScreen;
};
