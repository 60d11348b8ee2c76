#pragma once
// Rendering as data: materials, renderers, primitive meshes, sprites, cameras and the screen.
// Nothing is drawn here; every call changes state that tests read and a window front-end draws.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

/// The size of the rendering surface in pixels (default 1080 x 1920, portrait).
class Screen {
public:
    /// Width in pixels.
    static int width();
    /// Height in pixels.
    static int height();
    /// Changes the surface size (values below 1 count as 1); the UI lays out against it.
    static void SetResolution(int width, int height);
    /// Back to 1080 x 1920 (tests).
    static void Reset();
};

/// Global shader values that every material reads, and property ids.
class Shader {
public:
    /// A stable id for a property name; the same name always gives the same id.
    static int PropertyToID(std::string_view name);
    /// The name behind an id from PropertyToID (empty for an unknown id).
    static const std::string& NameOfID(int id);
    /// Sets a global float that every shader reads.
    static void SetGlobalFloat(const std::string& name, float value);
    /// Sets a global float by property id.
    static void SetGlobalFloat(int id, float value) { SetGlobalFloat(NameOfID(id), value); }
    /// A global float; 0 when never set.
    static float GetGlobalFloat(const std::string& name);
    /// A global float by property id.
    static float GetGlobalFloat(int id) { return GetGlobalFloat(NameOfID(id)); }
    /// Sets a global colour that every shader reads.
    static void SetGlobalColor(const std::string& name, Color value);
    /// Sets a global colour by property id.
    static void SetGlobalColor(int id, Color value) { SetGlobalColor(NameOfID(id), value); }
    /// A global colour; transparent black when never set.
    static Color GetGlobalColor(const std::string& name);
    /// A global colour by property id.
    static Color GetGlobalColor(int id) { return GetGlobalColor(NameOfID(id)); }
    /// Forgets every global value (tests).
    static void ResetGlobals();
};

/// A material: a shader name and its named properties. A shared asset held by shared_ptr;
/// copying makes an independent material.
class Material {
public:
    /// A material of a shader; the render queue defaults to 2000 (opaque geometry).
    explicit Material(std::string name = "", std::string shader = "Standard");
    /// An independent copy of every property, keyword and texture setting.
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;  ///< Becomes an independent copy.

    std::string name;    ///< Asset name (a per-renderer copy ends in " (Instance)").
    std::string shader;  ///< Name of the shader that draws it.
    int renderQueue = 2000;  ///< Draw order among materials (higher draws later).

    /// True when the property has been given a value of any kind.
    bool HasProperty(const std::string& property) const;
    /// True when the property (by id) has been given a value.
    bool HasProperty(int id) const { return HasProperty(Shader::NameOfID(id)); }

    /// A float property; 0 when absent.
    float GetFloat(const std::string& property) const;
    float GetFloat(int id) const { return GetFloat(Shader::NameOfID(id)); }  ///< The same by property id.
    /// Sets a float property.
    void SetFloat(const std::string& property, float value);
    void SetFloat(int id, float value) { SetFloat(Shader::NameOfID(id), value); }  ///< The same by property id.
    /// An integer property; 0 when absent.
    int GetInt(const std::string& property) const;
    int GetInt(int id) const { return GetInt(Shader::NameOfID(id)); }  ///< The same by property id.
    /// Sets an integer property.
    void SetInt(const std::string& property, int value);
    void SetInt(int id, int value) { SetInt(Shader::NameOfID(id), value); }  ///< The same by property id.
    /// A colour property; white when absent (what shaders default to).
    Color GetColor(const std::string& property) const;
    Color GetColor(int id) const { return GetColor(Shader::NameOfID(id)); }  ///< The same by property id.
    /// Sets a colour property.
    void SetColor(const std::string& property, Color value);
    void SetColor(int id, Color value) { SetColor(Shader::NameOfID(id), value); }  ///< The same by property id.
    /// A vector property; zero when absent.
    Vector4 GetVector(const std::string& property) const;
    Vector4 GetVector(int id) const { return GetVector(Shader::NameOfID(id)); }  ///< The same by property id.
    /// Sets a vector property.
    void SetVector(const std::string& property, Vector4 value);
    void SetVector(int id, Vector4 value) { SetVector(Shader::NameOfID(id), value); }  ///< The same by property id.
    /// The texture name bound to a property; empty when none.
    std::string GetTexture(const std::string& property) const;
    /// Binds a texture (by asset name) to a property.
    void SetTexture(const std::string& property, std::string textureName);

    /// The "_Color" property.
    Color color() const { return GetColor("_Color"); }
    /// Sets the "_Color" property.
    void SetColor(Color value) { SetColor("_Color", value); }

    /// Texture offset of a texture property; zero when never set.
    Vector2 GetTextureOffset(const std::string& property) const;
    /// Sets the texture offset of a texture property.
    void SetTextureOffset(const std::string& property, Vector2 offset);
    /// Texture scale of a texture property; one when never set.
    Vector2 GetTextureScale(const std::string& property) const;
    /// Sets the texture scale of a texture property.
    void SetTextureScale(const std::string& property, Vector2 scale);
    /// Offset of the main texture "_MainTex".
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    /// Sets the offset of the main texture "_MainTex".
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
    /// Scale of the main texture "_MainTex".
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    /// Sets the scale of the main texture "_MainTex".
    void SetMainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }

    /// Turns a shader keyword on.
    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    /// Turns a shader keyword off.
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    /// True when the keyword is on.
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }
    /// Every keyword that is on, in name order.
    const std::set<std::string>& shaderKeywords() const { return keywords_; }

private:
    struct TextureSlot {
        std::string texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, TextureSlot> textures_;
    std::set<std::string> keywords_;
};

/// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;  ///< Centre of the box.
    Vector3 size;    ///< Full extent along each axis.
    /// Half the size.
    Vector3 extents() const { return size * 0.5f; }
    /// True when the point lies inside or on the box.
    bool Contains(Vector3 p) const;
};

/// Something drawn with materials. Shared slots hold assets; material()/materials() make
/// per-renderer copies on first access and keep them, so edits never reach the shared asset.
/// Drawn only while the component is enabled and its object active.
class Renderer : public Component {
public:
    /// A renderer without materials.
    Renderer() = default;
    /// A copy for the engine's copies of live objects: the same materials in its slots, none of
    /// them its own yet (material() makes its own copy on first access, as for any renderer).
    Renderer(const Renderer& other)
        : Component(other), sharedMaterials(other.sharedMaterials), sortingOrder(other.sortingOrder), bounds(other.bounds) {}

    /// The material slots (shared assets, or this renderer's own copies once made).
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    /// Draw order among renderers of the same queue (higher draws later).
    int sortingOrder = 0;
    /// World bounds, when the content set them (the front-end computes its own otherwise).
    std::optional<Bounds> bounds;

    /// The first slot's material (shared, or this renderer's copy once made); null when none.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Puts a shared asset into the first slot (adding the slot when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// Replaces every slot with shared assets.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// This renderer's own copy of the first slot, made on first access; null without a material.
    Material* material();
    /// Puts a material into the first slot; the next material() call copies it again.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    /// This renderer's own copies of every slot, made on first access (null slots stay null).
    std::vector<Material*> materials();
    /// True when slot `index` already holds this renderer's own copy.
    bool HasInstance(int index = 0) const;
    /// True while the renderer is drawn (enabled and its object active).
    bool isVisible() const { return isActiveAndEnabled(); }

private:
    std::vector<const Material*> ownCopies_;  // by slot: the copy this renderer made (if still there)
    Material* Instance(size_t slot);
};

/// A renderer for a static mesh (the mesh is named by a MeshFilter on the same object).
class MeshRenderer : public Renderer {};

/// A renderer for a skinned, animated mesh; the same data as any renderer.
class SkinnedMeshRenderer : public Renderer {};

/// Names the primitive shape a window front-end draws for this object.
class MeshFilter : public Component {
public:
    /// "Cube", "Cylinder", "Sphere", "Capsule", "Plane" or "Quad" (or a content mesh name).
    std::string mesh = "Cube";
    /// Size of the shape in local units.
    Vector3 size{1, 1, 1};
};

/// A 2D sprite drawn in the world.
class SpriteRenderer : public Renderer {
public:
    std::string sprite;             ///< Sprite asset name (empty: nothing drawn).
    Color color = Color::white();   ///< Tint.
    bool flipX = false;             ///< Mirrors the sprite horizontally.
    bool flipY = false;             ///< Mirrors the sprite vertically.
};

/// A camera looking along its object's +Z axis. Positions and rotations come from the transform.
class Camera : public Component {
public:
    bool orthographic = false;     ///< Orthographic instead of perspective projection.
    float fieldOfView = 60;        ///< Vertical field of view in degrees (perspective).
    float orthographicSize = 5;    ///< Half the view height in world units (orthographic).
    float nearClipPlane = 0.3f;    ///< Nearest drawn distance.
    float farClipPlane = 1000;     ///< Farthest drawn distance.
    float depth = 0;               ///< Draw order among cameras.
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  ///< Colour the view is cleared with.

    /// Width over height of the screen.
    float aspect() const;
    /// An active, enabled camera tagged "MainCamera": the one answered last while it still
    /// qualifies, else the first in the loaded scenes; null when none.
    static Camera* main();
    /// A world point to viewport coordinates: (0,0) bottom-left, (1,1) top-right, z = distance
    /// in front of the camera (negative behind it).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// A world point to screen pixels (origin bottom-left), z as in WorldToViewportPoint.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// A viewport point at distance z in front of the camera to a world point.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    /// A screen point (pixels, z = distance) to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// Screen pixels to viewport coordinates (z kept).
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
};

}  // namespace engine
