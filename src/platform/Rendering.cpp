/*
 * Keeps the state that drawing depends on in plain memory: the surface size, global shader values,
 * material properties, each renderer's material copies and the camera's projection. Screen size,
 * property ids and globals are process-wide statics, while materials and renderers hold their own
 * data. Property ids are only a front for names: an id is turned back into its string before any
 * value is read or stored. Camera conversions read the screen size at each call, so a resolution
 * change affects the next conversion with nothing to refresh.
 */
#include "platform/Rendering.h"

#include <cmath>
#include <unordered_map>

#include "platform/SceneObject.h"

namespace engine {

// ---------------------------------------------------------------- screen

namespace {
constexpr int DEFAULT_WIDTH = 1080;
constexpr int DEFAULT_HEIGHT = 1920;
int screenWidth = DEFAULT_WIDTH;
int screenHeight = DEFAULT_HEIGHT;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::SetResolution(int width, int height) {
    // The floor of 1 keeps the divisions by width and height in the camera code from dividing by
    // zero.
    screenWidth = width < 1 ? 1 : width;
    screenHeight = height < 1 ? 1 : height;
}
void Screen::Reset() { SetResolution(DEFAULT_WIDTH, DEFAULT_HEIGHT); }

// ---------------------------------------------------------------- shader globals and ids

namespace {
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};  // id 0 is "no property"
};
// Built on first call, so a static initialiser in another source file can ask for an id before
// this file's own statics are set up.
PropertyNames& Properties() {
    static PropertyNames p;
    return p;
}
std::map<std::string, float>& GlobalFloats() {
    static std::map<std::string, float> m;
    return m;
}
std::map<std::string, Color>& GlobalColors() {
    static std::map<std::string, Color> m;
    return m;
}
// Searches with find instead of operator[], so reading an absent key does not create it and
// HasProperty stays false afterwards.
template <class M>
typename M::mapped_type Lookup(const M& map, const std::string& key, typename M::mapped_type fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& p = Properties();
    std::string key(name);
    auto it = p.ids.find(key);
    if (it != p.ids.end()) return it->second;
    // The next id is the current length of names, which begins with one entry, so the first name
    // registered gets 1 and the second 2.
    const int id = static_cast<int>(p.names.size());
    // Copied here before the next line moves key away; swapping the two would store an empty name.
    p.names.push_back(key);
    p.ids.emplace(std::move(key), id);
    return id;
}

// The reference points into the names vector, so a later PropertyToID call that adds a name may
// invalidate it; use or copy it first.
const std::string& Shader::NameOfID(int id) {
    auto& p = Properties();
    if (id <= 0 || id >= static_cast<int>(p.names.size())) return p.names[0];
    return p.names[static_cast<size_t>(id)];
}

void Shader::SetGlobalFloat(const std::string& name, float value) { GlobalFloats()[name] = value; }
float Shader::GetGlobalFloat(const std::string& name) { return Lookup(GlobalFloats(), name, 0.0f); }
void Shader::SetGlobalColor(const std::string& name, Color value) { GlobalColors()[name] = value; }
Color Shader::GetGlobalColor(const std::string& name) { return Lookup(GlobalColors(), name, Color::clear()); }
// Property ids are kept, so ids that callers have stored still map to the same names after a
// reset.
void Shader::ResetGlobals() {
    GlobalFloats().clear();
    GlobalColors().clear();
}

// ---------------------------------------------------------------- material

Material::Material(std::string name_, std::string shader_) : name(std::move(name_)), shader(std::move(shader_)) {}

// One name may hold a value in several of these maps at once, one per type. Setting just a texture
// offset or scale also counts, because that creates the texture slot.
bool Material::HasProperty(const std::string& p) const {
    return floats_.count(p) || ints_.count(p) || colors_.count(p) || vectors_.count(p) || textures_.count(p);
}

float Material::GetFloat(const std::string& p) const { return Lookup(floats_, p, 0.0f); }
void Material::SetFloat(const std::string& p, float value) { floats_[p] = value; }
int Material::GetInt(const std::string& p) const { return Lookup(ints_, p, 0); }
void Material::SetInt(const std::string& p, int value) { ints_[p] = value; }
Color Material::GetColor(const std::string& p) const { return Lookup(colors_, p, Color::white()); }
void Material::SetColor(const std::string& p, Color value) { colors_[p] = value; }
Vector4 Material::GetVector(const std::string& p) const { return Lookup(vectors_, p, Vector4::zero()); }
void Material::SetVector(const std::string& p, Vector4 value) { vectors_[p] = value; }

std::string Material::GetTexture(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? std::string() : it->second.texture;
}
// Changes only the texture name: an offset or scale set earlier stays, and a new slot starts at
// offset 0 and scale 1.
void Material::SetTexture(const std::string& p, std::string textureName) { textures_[p].texture = std::move(textureName); }
Vector2 Material::GetTextureOffset(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2{0, 0} : it->second.offset;
}
void Material::SetTextureOffset(const std::string& p, Vector2 offset) { textures_[p].offset = offset; }
Vector2 Material::GetTextureScale(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2{1, 1} : it->second.scale;
}
void Material::SetTextureScale(const std::string& p, Vector2 scale) { textures_[p].scale = scale; }

// ---------------------------------------------------------------- bounds and renderer

bool Bounds::Contains(Vector3 p) const {
    const Vector3 e = extents();
    return std::fabs(p.x - center.x) <= e.x && std::fabs(p.y - center.y) <= e.y && std::fabs(p.z - center.z) <= e.z;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) { sharedMaterials = std::move(ms); }

bool Renderer::HasInstance(int index) const {
    if (index < 0) return false;
    const auto i = static_cast<size_t>(index);
    // ownCopies_ grows only when Instance runs, so it can be shorter than the slot list. The null
    // test matters because an empty slot and an unset copy are both null and would otherwise
    // compare equal.
    return i < sharedMaterials.size() && i < ownCopies_.size() && sharedMaterials[i] &&
           sharedMaterials[i].get() == ownCopies_[i];
}

Material* Renderer::Instance(size_t slot) {
    if (slot >= sharedMaterials.size() || !sharedMaterials[slot]) return nullptr;
    // New entries are null and so differ from any filled slot, which forces a copy on first
    // access.
    if (ownCopies_.size() < sharedMaterials.size()) ownCopies_.resize(sharedMaterials.size(), nullptr);
    // Ownership is decided by address alone: ownCopies_ is compared but never dereferenced, and
    // sharedMaterials keeps the copy alive.
    if (sharedMaterials[slot].get() != ownCopies_[slot]) {
        // A slot that still holds a shared asset (or one put in since) gets this renderer's own copy.
        auto copy = std::make_shared<Material>(*sharedMaterials[slot]);
        copy->name += " (Instance)";
        // Must come before the move below, which leaves copy empty.
        ownCopies_[slot] = copy.get();
        sharedMaterials[slot] = std::move(copy);
    }
    return sharedMaterials[slot].get();
}

Material* Renderer::material() { return Instance(0); }

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(sharedMaterials.size());
    // Null results are kept, so positions in the returned list match slot numbers.
    for (size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(Instance(i));
    return out;
}

// ---------------------------------------------------------------- camera

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Camera* Camera::main() {
    // Asked many times a frame (every world-to-canvas placement): the camera found last answers
    // while it still qualifies, so the scene is searched only when it changed.
    static Ref<Camera> found;
    if (Camera* c = found.Get(); c && c->isActiveAndEnabled() && c->gameObject().tag == "MainCamera") return c;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (c->isActiveAndEnabled() && c->gameObject().tag == "MainCamera") {
            found = c;
            return c;
        }
    }
    // With no match nothing is remembered, so each call searches again until a camera qualifies.
    found = nullptr;
    return nullptr;
}

namespace {
// Half the view's height and width at distance 1 (perspective) or in world units (orthographic).
Vector2 HalfExtent(const Camera& c) {
    if (c.orthographic) return {c.orthographicSize * c.aspect(), c.orthographicSize};
    // With a field of view of 60 on a 1080 x 1920 screen, h is tan(30°), about 0.577, and the half
    // width is 0.577 * 0.5625, about 0.325.
    const float h = std::tan(c.fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {h * c.aspect(), h};
}
}  // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    // Removes the camera's position first and its rotation second, the reverse of
    // ViewportToWorldPoint; the transform's scale is not used.
    const Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    const Vector2 half = HalfExtent(*this);
    float x = local.x, y = local.y;
    if (!orthographic) {
        // A point level with the camera has no perspective projection, so the view centre stands
        // in for the division by zero.
        if (local.z == 0) return {0.5f, 0.5f, 0};
        // Behind the camera z is negative, which mirrors x and y: local (1, 0, -2) gives x = -0.5.
        // Such a point can still land between 0 and 1, so callers need to check z.
        x /= local.z;
        y /= local.z;
    }
    return {0.5f + 0.5f * x / half.x, 0.5f + 0.5f * y / half.y, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector2 half = HalfExtent(*this);
    // Maps 0..1 to -1..1 and scales by the half extent: viewport x = 1 with an orthographic half
    // width of 2.8125 gives 2.8125.
    float x = (viewport.x - 0.5f) * 2 * half.x;
    float y = (viewport.y - 0.5f) * 2 * half.y;
    if (!orthographic) {
        // Undoes the perspective division; at z = 0 every viewport point collapses onto the
        // camera's position.
        x *= viewport.z;
        y *= viewport.z;
    }
    return transform().position() + transform().rotation() * Vector3{x, y, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(Screen::width()), screen.y / static_cast<float>(Screen::height()), screen.z};
}

// On a 1080 x 1920 screen, pixel (540, 960) becomes viewport (0.5, 0.5), which lies straight ahead
// of the camera at distance z.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

}  // namespace engine
