// Every sprite and texture name the shipped content uses has a picture of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "content/ContentLoader.h"
#include "content/LoadingScene.h"
#include "data/PelmoraApp.h"
#include "data/The.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Pictures.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/TempFolder.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"
#include "ui/GameUI.h"
#include "ui/MainMenu.h"

namespace {

// The content files' sprite names: every text under a key that names a sprite, icon, picture,
// texture or stage background, and the catalogue's own sprite list.
void CollectFromContent(const engine::Json& value, const std::string& key, std::set<std::string>& names) {
    static const std::regex SPRITE_KEY("sprite|icon|picture|texture|^(normal1|normal2|mega)decorations$|^stagebackground$", std::regex::icase);
    if (value.is_object()) {
        for (const auto& [child, item] : value.items()) CollectFromContent(item, key == "sprites" ? "sprite" : child, names);
    } else if (value.is_array()) {
        for (const auto& item : value) CollectFromContent(item, key, names);
    } else if (value.is_string() && std::regex_search(key, SPRITE_KEY)) {
        const std::string name = value.get<std::string>();
        if (!name.empty()) names.insert(name);
    }
}

// The names on every image, raw image and sprite of a tree, shown or not.
void CollectFromTree(const engine::SceneObject& root, std::set<std::string>& names) {
    for (const engine::Image* image : root.GetComponentsInChildren<engine::Image>(true))
        if (!image->sprite.empty()) names.insert(image->sprite);
    for (const engine::RawImage* image : root.GetComponentsInChildren<engine::RawImage>(true))
        if (!image->texture.empty()) names.insert(image->texture);
    for (const engine::SpriteRenderer* sprite : root.GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (!sprite->sprite.empty()) names.insert(sprite->sprite);
}

class PicturesTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetPersistentDataPath(folder.path());
        engine::Pictures::Reset();
    }
    TempFolder folder;
};

TEST_F(PicturesTest, EveryNameTheShippedContentUsesHasAPicture) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Application::dataPath())) {
        if (entry.path().extension() != ".json") continue;
        const auto text = engine::File::ReadAllText(entry.path().string());
        ASSERT_TRUE(text) << entry.path();
        CollectFromContent(engine::Parse(*text), "", names);
    }
    // The scenes as built: the loading scene, then the game scene with its pages and templates.
    PelmoraApp::init();
    content::RegisterScenes(content::LoadShippedContent());
    engine::SceneManager::LoadScene(content::LOADING_SCENE_NAME);
    Tick(2);
    for (const engine::SceneObject* root : engine::AllRootObjects()) CollectFromTree(*root, names);
    TickUntil([] {
        GameUI* ui = The::gameUI.Get();
        return ui && ui->mainMenu;
    }, 3000);
    for (const engine::SceneObject* root : engine::AllRootObjects()) CollectFromTree(*root, names);
    ASSERT_GT(names.size(), 200u);
    for (const std::string& name : names) EXPECT_TRUE(engine::Pictures::Find(name)) << "no picture for \"" << name << "\"";
}

}  // namespace
