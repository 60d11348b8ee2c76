#pragma once
// Playing one of the catalogue's named sound groups, the way the game's screens and actors do.

#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/Audio.h"

/// Plays the catalogue's sound group once at volume 1 and pitch 1; nothing without a catalogue.
inline void PlayCatalogueSound(ResourceManager::SoundGroup ResourceManager::Sounds::*group) {
    if (ResourceManager* resources = The::resources.Get()) Audio::PlayClip((resources->sounds.*group).get(), 1.0f, 1.0f, false);
}
