/*
 * Keeps two process-wide registries of builder functions, one for scenes and one for templates,
 * and forwards scene loading and scene queries to the current engine. Instantiating a template
 * runs its builder on a new root object, while copying a live object goes through the engine's
 * CopyLive. Both paths take a callback that sets the parent and pose of the root. Registering and
 * looking up builders touches only the registries.
 */
#include "platform/Scene.h"

#include <map>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine {

namespace {
// Scene builders and templates are authored content: registered once per process and shared by
// every engine instance (tests make many).
std::vector<std::pair<std::string, SceneManager::Builder>>& SceneBuilders() {
    // A function-local static is constructed on the first call, so a registration made during
    // another file's static initialisation still finds a usable list.
    static std::vector<std::pair<std::string, SceneManager::Builder>> builders;
    return builders;
}
std::map<std::string, Templates::Builder>& TemplateBuilders() {
    static std::map<std::string, Templates::Builder> builders;
    return builders;
}
}  // namespace

// Returns a copy of the list, so a caller can reparent or remove roots while looping over the
// result.
std::vector<SceneObject*> Scene::GetRootGameObjects() const { return roots_; }

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    for (auto& [n, b] : SceneBuilders())
        if (n == name) {
            // Replacing in place keeps the scene's position, and so its build index: registering
            // A, B, then A again leaves A at 0 and B at 1.
            b = std::move(builder);
            return;
        }
    SceneBuilders().emplace_back(name, std::move(builder));
}

bool SceneManager::HasScene(const std::string& name) {
    for (auto& entry : SceneBuilders())
        if (entry.first == name) return true;
    return false;
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (auto& entry : SceneBuilders()) names.push_back(entry.first);
    return names;
}

SceneManager::Builder SceneManager::BuilderFor(const std::string& name, int* buildIndex) {
    auto& all = SceneBuilders();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].first == name) {
            if (buildIndex) *buildIndex = static_cast<int>(i);
            return all[i].second;
        }
    // For an unknown name the returned function is empty and *buildIndex is left as the caller set
    // it.
    return {};
}

void SceneManager::LoadScene(const std::string& name) { Engine::Current().RequestLoad(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Engine::Current().RequestLoadAsync(name);
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().scenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
    auto& scenes = Engine::Current().scenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<std::size_t>(index)].get();
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    if (object) Engine::Current().MoveToKeepAlive(object);
}

void SceneManager::SetBackgroundLoadFrames(int frames) { Engine::Current().backgroundLoadFrames = frames; }

void Templates::Register(const std::string& name, Builder builder) { TemplateBuilders()[name] = std::move(builder); }

bool Templates::Exists(const std::string& name) { return TemplateBuilders().count(name) != 0; }

void Templates::Clear() { TemplateBuilders().clear(); }

namespace {
SceneObject* Build(const std::string& name, const std::function<void(SceneObject&)>& place) {
    auto it = TemplateBuilders().find(name);
    if (it == TemplateBuilders().end()) {
        Debug::LogError("Template '" + name + "' does not exist");
        return nullptr;
    }
    Engine& e = Engine::Current();
    // Awake is held back before the root exists, so that it runs only once the tree is built and
    // placed.
    e.BeginDeferredAwake();
    SceneObject* root = e.NewObject(name + "(Clone)", nullptr);
    try {
        it->second(*root);
    } catch (const std::exception& ex) {
        // A failed build is logged but not undone: the partly filled root is still placed and
        // returned, so a non-null result does not prove that the builder finished.
        Debug::LogError("Template '" + name + "' failed to build: " + ex.what());
    }
    place(*root);
    e.EndDeferredAwake();
    return root;
}
}  // namespace

SceneObject* Templates::Instantiate(const std::string& name, Vector3 position, Quaternion rotation, Transform* parent,
                                    bool worldPositionStays) {
    return Build(name, [&](SceneObject& root) {
        // Parenting comes first because the position and rotation set next must override whatever
        // pose it leaves.
        if (parent) root.transform().SetParent(parent, worldPositionStays);
        root.transform().SetPosition(position);
        root.transform().SetRotation(rotation);
    });
}

SceneObject* Templates::Instantiate(const std::string& name, Transform* parent) {
    return Build(name, [&](SceneObject& root) {
        if (parent) root.transform().SetParent(parent, false);
    });
}

namespace {
// The copy's root starts with the source's local pose; without a parent, or when the world pose
// stays, it is put where the source is in the world.
Object* CopyUnder(const Object& source, const Transform& from, Transform* parent, bool worldPositionStays) {
    return Engine::Current().CopyLive(source, [&](SceneObject& root) {
        Transform& t = root.transform();
        // The copy takes its local pose along under the parent; unless the world pose is to stay,
        // nothing more is changed.
        if (parent) t.SetParent(parent, false);
        if (!parent || worldPositionStays) {
            t.SetPositionAndRotation(from.position(), from.rotation());
            const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
            const Vector3 world = from.lossyScale();
            auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
            // Dividing by the parent's world scale keeps the copy's world size: a source of world
            // scale 6 under a parent of scale 2 gets local scale 3. An axis where the parent's
            // scale is 0 takes the source's world scale undivided.
            t.SetLocalScale({divide(world.x, parentScale.x), divide(world.y, parentScale.y), divide(world.z, parentScale.z)});
        }
    });
}
}  // namespace

SceneObject* Instantiate(const SceneObject& source, Transform* parent, bool worldPositionStays) {
    return static_cast<SceneObject*>(CopyUnder(source, source.transform(), parent, worldPositionStays));
}

SceneObject* Instantiate(const SceneObject& source, Vector3 position, Quaternion rotation, Transform* parent) {
    return static_cast<SceneObject*>(Engine::Current().CopyLive(source, [&](SceneObject& root) {
        if (parent) root.transform().SetParent(parent, false);
        root.transform().SetPosition(position);
        root.transform().SetRotation(rotation);
    }));
}

Object* detail::InstantiateCopy(const Component& source, Transform* parent, bool worldPositionStays) {
    // The result is the copied component, not its object, passed as a plain Object so that the
    // header's template can cast it to the caller's type.
    return CopyUnder(source, source.transform(), parent, worldPositionStays);
}

}  // namespace engine
