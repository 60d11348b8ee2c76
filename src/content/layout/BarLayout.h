// The bar upgrade screen's layout and the template of its slot widget.
#pragma once

class BarUpgradeScreen;

namespace content {

/// Template name of the bar upgrade screen's slot widget.
inline constexpr const char* UPGRADE_UI_ELEMENT_TEMPLATE = "UpgradeUIElement";

/// Builds the children of the bar upgrade screen's page.
void BuildBarUpgradeScreenLayout(BarUpgradeScreen& screen);
/// Registers the slot widget's template.
void RegisterBarUiTemplates();

}  // namespace content
