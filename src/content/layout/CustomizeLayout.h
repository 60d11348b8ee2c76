#pragma once
// The customize and inventory screens: tabs, scrolling pages, block and cell templates.

class CustomizeScreen;
class InventoryScreen;

namespace content {

/// Fills the customize page: two tabs (blenders, hands), their pages and the back button.
void BuildCustomizeContent(CustomizeScreen& screen);
/// Registers the templates of the customize cells and blocks.
void RegisterCustomizeTemplates();

}  // namespace content
