#pragma once
// The customize and inventory screens: tabs, scrolling pages, block and cell templates.

class CustomizeScreen;
class InventoryScreen;

namespace content {

/// Fills the customize page: two tabs (blenders, hands), their pages and the back button.
void BuildCustomizeContent(CustomizeScreen& screen);
/// Fills the inventory page: three tabs (blendables, glasses, decorations), their pages and the
/// back button.
void BuildInventoryContent(InventoryScreen& screen);
/// Registers the templates of the customize and inventory cells and blocks.
void RegisterCustomizeTemplates();

}  // namespace content
