#pragma once
// The customer lucky box: its stage on the level-complete page and the chest template.

namespace engine {
class Transform;
}
class CustomerLuckyBox;

namespace content {

/// Template name of the customers' chest.
inline constexpr const char* LUCKY_CHEST_TEMPLATE = "LuckyChest";

/// Builds the lucky-box stage (hidden) under the level-complete page: three chest points, the
/// best-prize preview and the two buttons.
CustomerLuckyBox* BuildLuckyBoxContent(engine::Transform& page);
/// Registers the chest template.
void RegisterLuckyBoxTemplates();

}  // namespace content
