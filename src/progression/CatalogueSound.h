// Plays one of the catalogue's named sound groups, when there is a catalogue.
#pragma once

#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/Audio.h"

inline void PlayCatalogueSound(ResourceManager::SoundGroup ResourceManager::Sounds::*which) {
    if (ResourceManager* resources = The::resources.Get())
        Audio::PlayClip((resources->sounds.*which).get(), 1.0f, 1.0f, false);
}
