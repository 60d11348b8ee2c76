/*
 * Shows the chosen straw, umbrella and slice on a glass and drives the 3D set's animator. The
 * choice arrives as a map from kind to object name, so switching a decoration means activating the
 * objects with that name and hiding the others. When a set is copied, its stored transforms are
 * redirected through the copy map.
 */
#include "gameplay/DecorationCollection.h"

#include "platform/Animator.h"

const int Decorations3D::GLASS_TYPE = engine::Animator::StringToHash("GlassType");
const int Decorations3D::START_IDLE = engine::Animator::StringToHash("StartIdle");
const int Decorations3D::DRINK = engine::Animator::StringToHash("Drink");

void DecorationCollection::EnableRandomDecorations(const std::map<DecorType, std::string>& enabledDecors) {
    struct Kind {
        DecorType type;
        engine::Transform* root;
        std::vector<engine::Ref<engine::SceneObject>>* list;
    };
    const Kind kinds[] = {{DecorType::Straw, strawsRoot, &strawDecors},
                          {DecorType::Umbrella, umbrellasRoot, &umbrellaDecors},
                          {DecorType::Slice, slicesRoot, &sliceDecors}};
    for (const Kind& kind : kinds) {
        // A kind missing from the map has all its objects hidden. With only Straw mapped to "A",
        // straws named "A" show, while the other straws, umbrellas and slices are hidden.
        const auto chosen = enabledDecors.find(kind.type);
        const bool present = chosen != enabledDecors.end();
        // Roots of absent kinds are left as they are; their objects are all hidden.
        if (present && kind.root) kind.root->gameObject().SetActive(true);
        for (auto it = kind.list->rbegin(); it != kind.list->rend(); ++it) {
            if (!*it) continue;
            (*it)->SetActive(present && (*it)->name == chosen->second);
        }
    }
}

void Decorations3D::SetGlassType(JuiceGlass::GlassType glassType, bool idle) {
    if (!animator) return;
    // The enum's number goes straight to the animator, so renumbering GlassType changes which
    // glass the animator sees.
    animator->SetInteger(GLASS_TYPE, static_cast<int>(glassType));
    animator->SetBool(START_IDLE, idle);
}

void Decorations3D::Drink() {
    if (animator) animator->SetTrigger(DRINK);
}

void DecorationCollection::OnCopied(const engine::ObjectCopies& copies) {
    strawsRoot = copies.Map(strawsRoot);
    umbrellasRoot = copies.Map(umbrellasRoot);
    slicesRoot = copies.Map(slicesRoot);
}

void Decorations3D::OnCopied(const engine::ObjectCopies& copies) {
    // The base call redirects the three kind roots; without it they would keep their old targets.
    DecorationCollection::OnCopied(copies);
    decorHolder = copies.Map(decorHolder);
}
