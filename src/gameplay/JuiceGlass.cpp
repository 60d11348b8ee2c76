/*
 * Asks the catalogue for a category's display name and passes along a fallback built here; a value
 * outside the enumeration falls back to its number, so 7 gives "7".
 */
#include "gameplay/JuiceGlass.h"

#include "data/ResourceManager.h"

std::string JuiceGlassCategoryExt::ToLocalizedString(JuiceGlass::Category category) {
    std::string fallback = category == JuiceGlass::Category::Glassware ? "Glassware"
                           : category == JuiceGlass::Category::Special ? "Special"
                                                                       : std::to_string(static_cast<int>(category));
    return ResourceManager::CategoryName(&ResourceManager::Strings::juiceGlassCategoryNames, category, fallback);
}
