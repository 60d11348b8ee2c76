#include "gameplay/Blender.h"

#include "data/ResourceManager.h"
#include "data/The.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/GameLogic.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerHand.h"
#include "gameplay/TableSkin.h"
#include "gameplay/Templating.h"
#include "gameplay/World.h"

namespace {
// Below the table, out of view, until the first start of play raises it.
constexpr engine::Vector3 LOWERED{0, -2.5f, 0};
}  // namespace

void Blender::Awake() { The::blender = this; }

void Blender::Start() {
    if (ResourceManager* resources = The::resources.Get()) SetSkin(resources->GetLastUnlockedBlenderSkin());
    Player* player = The::player.Get();
    if (player && player->hand) player->hand->SetToTopOfBlender();
    // After a game over the blender stays where the scene has it, so play resumes at once.
    if (!GameLogic::hadGameOver) {
        transform().SetPosition(LOWERED);
        World* world = The::world.Get();
        if (world && world->table && world->table->tableContent) world->table->tableContent->SetPosition(LOWERED);
    }
}

void Blender::SetSkin(BlenderSkin* skinTemplate) {
    if (skin) engine::Destroy(&skin->gameObject());
    skin = InstantiateTemplate(skinTemplate, transform().position(), transform().rotation(), &transform());
    if (skin) skin->Setup(this);
}

void Blender::Update() {
    if (skin) skin->UpdateGraphics();
}

void Blender::TurnOn() {
    if (turnedOn) return;
    turnedOn = true;
    if (skin) skin->TurnOn();
}

void Blender::TurnOff() {
    if (!turnedOn) return;
    turnedOn = false;
    if (skin) skin->TurnOff();
}
