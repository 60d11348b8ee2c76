/*
 * Links decorations to their unlockables, by a search for a name through the three tag lists and
 * by a mapping from decoration kind to unlockable kind. Neither changes any state.
 */
#include "gameplay/DecorationCollection.h"

#include "data/Unlockables.h"
#include "foundation/Errors.h"

UnlockableTag* Decorations3D::FindUnlockableByName(const std::string& name) const {
    for (const auto* list : {&strawUnlockables, &umbrellaUnlockables, &sliceUnlockables})
        for (const auto& tag : *list)
            if (tag && tag->GetNameOfUnlockable() == name) return tag.Get();
    return nullptr;
}

UnlockableType DecorTypeExtensions::ToUnlockableType(DecorationCollection::DecorType decorType) {
    switch (decorType) {
        case DecorationCollection::DecorType::Straw: return UnlockableType::DecorStraw;
        case DecorationCollection::DecorType::Umbrella: return UnlockableType::DecorUmbrella;
        case DecorationCollection::DecorType::Slice: return UnlockableType::DecorSlice;
        // Callers must rule out None first; a newly added kind also lands here until it gets a
        // case.
        default: throw ArgumentOutOfRangeError("decorType");
    }
}
