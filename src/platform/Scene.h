#pragma once
// Scenes, scene loading and templates (the named builders that scene objects are made from).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {

class SceneObject;
class Transform;

/// A loaded scene: a name and the root objects that belong to it.
class Scene : public Object {
public:
    explicit Scene(std::string sceneName, int index) : buildIndex(index) { name = std::move(sceneName); }
    /// Registration order of the scene's builder (-1 for the keep-alive scene).
    int buildIndex;
    /// True while the scene is loaded.
    bool isLoaded = true;
    /// The root objects of the scene, in sibling order.
    std::vector<SceneObject*> GetRootGameObjects() const;

private:
    friend class Engine;
    friend class Transform;
    std::vector<SceneObject*> roots_;
};

/// A background scene load: progress rises to 0.9 and holds there until activation is allowed;
/// the scene is then switched at the start of the next frame and the operation is done.
class AsyncOperation {
public:
    /// Load progress from 0 to 1 (0.9 while activation is held back).
    float progress() const { return progress_; }
    /// True once the new scene is active.
    bool isDone() const { return done_; }
    /// When false the load stops at 0.9 and the scene is not switched.
    bool allowSceneActivation = true;
    /// The scene being loaded.
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class Engine;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    int framesLoading_ = 0;
};

/// Scene registry and loading, as one static facade over the running engine.
class SceneManager {
public:
    /// Builds a scene's objects; called with the new scene active.
    using Builder = std::function<void()>;
    /// Registers a scene under a name; the order of registration is the build index.
    static void RegisterScene(const std::string& name, Builder builder);
    /// True when a scene of that name is registered.
    static bool HasScene(const std::string& name);
    /// The names of the registered scenes, in registration order.
    static std::vector<std::string> SceneNames();
    /// Replaces every loaded scene by `name` at the start of the next frame.
    static void LoadScene(const std::string& name);
    /// Starts a background load of `name`; see AsyncOperation.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// The active scene (the one last loaded), or null before the first load.
    static Scene* GetActiveScene();
    /// Number of loaded scenes (the keep-alive scene is not counted).
    static int sceneCount();
    /// A loaded scene by position.
    static Scene* GetSceneAt(int index);
    /// Moves a root object (and its tree) out of its scene so that loads keep it.
    static void DontDestroyOnLoad(SceneObject* object);
    /// Number of frames a background load takes before it reaches 0.9 (default 3).
    static void SetBackgroundLoadFrames(int frames);
    /// The builder registered under `name` (empty when none) and its build index (engine use).
    static Builder BuilderFor(const std::string& name, int* buildIndex);
};

/// Templates: named builders that make a fresh object tree (the editor's prefabs).
class Templates {
public:
    /// Fills a freshly created root object (named after the template) with components/children.
    using Builder = std::function<void(SceneObject& root)>;
    /// Registers (or replaces) a template.
    static void Register(const std::string& name, Builder builder);
    /// True when a template of that name exists.
    static bool Exists(const std::string& name);
    /// Removes every template (tests).
    static void Clear();
    /// Builds the template's tree, places it and runs Awake/OnEnable. The copy is named
    /// "<template>(Clone)"; null (and an error log) for an unknown template.
    static SceneObject* Instantiate(const std::string& name, Vector3 position = {},
                                    Quaternion rotation = Quaternion::identity(), Transform* parent = nullptr,
                                    bool worldPositionStays = false);
    /// Like Instantiate, under a parent, keeping the template's local pose.
    static SceneObject* Instantiate(const std::string& name, Transform* parent);
};

/// Copies a live scene object, as instantiating a template does but from an object in the scene:
/// the whole tree (names, active flags, layers, tags, local poses) and every component with its
/// fields as they are now; handles (Ref) inside the tree lead to the copies, handles outside it
/// stay; event listeners are copied as they are. The root is named "<name>(Clone)". Awake and
/// OnEnable then run on the copy as for a template (later, on activation, for what is inactive);
/// sequences are not copied. Null for a destroyed source. A component whose class cannot be
/// copied is left out with an error log. Under a parent the copy keeps the source's local pose,
/// or its world pose with worldPositionStays; without a parent it is where the source is.
SceneObject* Instantiate(const SceneObject& source, Transform* parent = nullptr, bool worldPositionStays = false);
/// Like Instantiate(source, parent), placed at a world position and rotation.
SceneObject* Instantiate(const SceneObject& source, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

namespace detail {
Object* InstantiateCopy(const Component& source, Transform* parent, bool worldPositionStays);
}
/// Copies the live object of `component` (see Instantiate of a scene object) and returns the
/// copy's component that corresponds to it.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& component, Transform* parent = nullptr, bool worldPositionStays = false) {
    return dynamic_cast<T*>(detail::InstantiateCopy(component, parent, worldPositionStays));
}

}  // namespace engine
