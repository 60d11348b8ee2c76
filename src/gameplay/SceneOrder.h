// The execution order of the game scene, in one place: lower begins earlier in Awake/OnEnable at
// scene start, in Start, Update and LateUpdate. Read top to bottom, it says who runs before whom
// and why. Ahead of all of these run the engine's SDK host and event system and the effect pool
// (ObjectPooling::EXECUTION_ORDER), which pre-creates its hosts before anyone asks for one.
#pragma once

namespace SceneOrder {
/// The visit builder: first of the game, since the controller, the blender and the player read
/// what it builds.
inline constexpr int WORLD = -100;
/// The UI root: before the game controller, whose choice of the first state may show the money
/// counter that the root hides when the scene begins.
inline constexpr int GAME_UI = -95;
/// The blender: before the player, which needs the skin and its glass.
inline constexpr int BLENDER = -80;
/// The player: after the blender; it hangs the first blendable and empties the glass it made.
inline constexpr int PLAYER = -70;
/// Every component that names no place (the bar among them).
inline constexpr int DEFAULT = 0;
/// The bar's patrons: after the bar, whose table levels decide who sits.
inline constexpr int BAR_PATRONS = DEFAULT + 1;
/// The game controller: last, after the visit builder (what it reads at start), the blender and
/// the UI root (whose counter it shows). It is also created after the catalogue and the
/// initializer it calls.
inline constexpr int GAME_LOGIC = 10;
}  // namespace SceneOrder
