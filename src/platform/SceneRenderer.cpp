#include "platform/SceneRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Pictures.h"
#include "platform/PrimitiveMeshes.h"
#include "platform/Rendering.h"
#include "platform/RichText.h"
#include "platform/SceneObject.h"
#include "platform/SdlCalls.h"
#include "platform/SurfaceRaster.h"
#include "platform/UI.h"

namespace engine {

namespace {

const char* const DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
std::string& FontSetting() {
    static std::string path = DEFAULT_FONT;
    return path;
}
struct RegisteredShader {
    ShaderFunction function;
    bool byHeight = false;
};
std::map<std::string, RegisteredShader>& Shaders() {
    static std::map<std::string, RegisteredShader> shaders;
    return shaders;
}
std::set<std::string>& BackgroundShaders() {
    static std::set<std::string> shaders;
    return shaders;
}
// Names drawn without a picture, each warned about once per run.
std::set<std::string>& WarnedNames() {
    static std::set<std::string> names;
    return names;
}

// The scene's one light: the direction it shines in, and how much light every face gets anyway.
const Vector3 LIGHT_DIRECTION = Vector3{0.35f, -1.0f, 0.55f}.normalized();
constexpr float AMBIENT = 0.55f;
constexpr float DIFFUSE = 0.45f;
// Queues below the geometry's (2000) are backgrounds, painted first in queue order; everything
// from it up, opaque or transparent, is painted back to front, which is also the order blending
// needs. The queue and the sorting order only break ties of equal depth.
constexpr int GEOMETRY_QUEUE = 2000;
constexpr int SPRITE_QUEUE = 3000;
// Sprites are flat layers over the scene (there is no depth buffer to set them into it): painted
// after every shape, tree by tree from far to near, each tree in its sorting order.
constexpr int SPRITE_LAYER = GEOMETRY_QUEUE + 1;
constexpr int PARTICLES_SHOWN = 10;
constexpr float PARTICLE_SIZE = 0.06f;
// Text and picture textures not used for this many frames are freed.
constexpr int TEXT_CACHE_FRAMES = 120;
// Pictures are rasterised at sizes of a geometric ladder (steps of a quarter), so an element that
// grows or shrinks in an animation reuses a few textures instead of rasterising every frame.
constexpr float PICTURE_STEP = 1.25f;
constexpr int PICTURE_MIN = 8, PICTURE_MAX = 1024;
// Images whose last drawn size is remembered; past this the memory starts again.
constexpr std::size_t MAX_DRAWN_SIZES = 4096;
// Textured triangles are drawn in cells of at most this many pixels on a side.
constexpr float TEXTURED_CELL = 160;
// A sliced picture's corners: this share of its view box on each side.
constexpr float SLICE_BORDER = 0.25f;

// Pictures drawn upright are made at their drawn size in whole pixels.
int ExactSize(float pixels) {
    if (!(pixels > 1)) return 1;
    return std::min(PICTURE_MAX, static_cast<int>(std::lround(pixels)));
}

int PictureSize(float pixels) {
    if (!(pixels > PICTURE_MIN)) return PICTURE_MIN;
    if (pixels >= PICTURE_MAX) return PICTURE_MAX;
    const float steps = std::ceil(std::log(pixels / PICTURE_MIN) / std::log(PICTURE_STEP) - 1e-4f);
    return std::min(PICTURE_MAX, static_cast<int>(std::lround(PICTURE_MIN * std::pow(PICTURE_STEP, steps))));
}

// A single NaN or infinite coordinate would spread through the projection and give the depth sort
// values it cannot order, so poses are tested before use.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

Uint8 ToByte(float v) {
    // Written as a negated comparison so that NaN also becomes 0; converting NaN to an integer
    // would be undefined.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    // Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<Uint8>(v * 255.0f + 0.5f);
}
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// A rotation after a scale, as the three columns of its matrix: one multiply and add per
// coordinate, where rotating by the quaternion for every vertex costs several times that.
struct Linear {
    Vector3 x, y, z;
    static Linear RotationScale(const Quaternion& q, Vector3 scale) {
        return {q * Vector3{scale.x, 0, 0}, q * Vector3{0, scale.y, 0}, q * Vector3{0, 0, scale.z}};
    }
    Vector3 operator()(Vector3 v) const {
        return {x.x * v.x + y.x * v.y + z.x * v.z, x.y * v.x + y.y * v.y + z.y * v.z, x.z * v.x + y.z * v.y + z.z * v.z};
    }
};

// How one camera maps camera-space points onto the viewport.
struct View {
    Vector3 position;
    Quaternion inverseRotation;
    bool orthographic = false;
    float halfWidth = 1, halfHeight = 1;  // at distance 1 (perspective) or in world units
    float nearPlane = 0.3f, farPlane = 1000;
    float width = 1, height = 1;          // viewport in pixels

    // False when the camera cannot project anything (zero field of view, NaN pose, bad planes).
    bool Set(const Camera& camera, PixelRect viewport) {
        // Fields are overwritten as the checks go along, so after a false return the view is a
        // mixture and must not be used for projecting.
        const Transform& t = camera.transform();
        position = t.position();
        const Quaternion rotation = t.rotation();
        if (!Finite(position) || !Finite(rotation)) return false;
        inverseRotation = Quaternion::Inverse(rotation);
        orthographic = camera.orthographic;
        width = static_cast<float>(viewport.width);
        height = static_cast<float>(viewport.height);
        // Callers reject viewports without width or height first, which keeps this division
        // defined.
        const float aspect = width / height;
        if (orthographic) {
            halfHeight = camera.orthographicSize;
        } else {
            if (!(camera.fieldOfView > 0 && camera.fieldOfView < 180)) return false;
            // Half the height seen at distance 1: a field of view of 60 degrees gives tan(30) =
            // 0.577, and in a 2:1 viewport halfWidth is then 1.155.
            halfHeight = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
        }
        halfWidth = halfHeight * aspect;
        // A perspective near plane is kept above zero because ToPixels divides by z. An
        // orthographic one involves no such division and may be zero or negative.
        nearPlane = orthographic ? camera.nearClipPlane : std::max(camera.nearClipPlane, 1e-3f);
        farPlane = camera.farClipPlane;
        // The comparisons are false for NaN, so a NaN size or far plane is refused here along with
        // zero and negative sizes.
        return halfHeight > 0 && std::isfinite(halfHeight) && std::isfinite(nearPlane) && farPlane > nearPlane;
    }
    // Camera space has its origin at the camera and z pointing forward, so z serves as the depth
    // throughout.
    Vector3 ToCamera(Vector3 world) const { return inverseRotation * (world - position); }
    // A camera-space point in front of the near plane to viewport pixels (y down).
    SDL_FPoint ToPixels(Vector3 c) const {
        float x = c.x, y = c.y;
        if (!orthographic) {
            x /= c.z;
            y /= c.z;
        }
        // The view's centre maps to half the width and height. In orthographic mode x = halfWidth
        // lands on the right border, and y = halfHeight lands on 0, the top row, because pixel y
        // runs downwards.
        return {(0.5f + 0.5f * x / halfWidth) * width, (0.5f - 0.5f * y / halfHeight) * height};
    }
};

struct Triangle {
    std::array<SDL_Vertex, 3> vertices;
    SDL_Texture* texture = nullptr;  // a sprite's picture, or none for flat colour
    int layer;        // background queue, or GEOMETRY_QUEUE for everything depth-sorted
    float depth;      // distance from the camera (painted far to near)
    int queue;        // render queue, then
    int sortingOrder; // sorting order, for equal depths
};

// A triangle's place in the painting order (see Triangle).
struct PaintKey {
    int layer;
    std::uint32_t farther;  // smaller for a greater depth: FartherFirst
    int queue;
    int sortingOrder;
    std::uint32_t index;  // into the frame's triangles
};

// A depth as a number that orders the farther first, every float included (a not-a-number goes
// first or last by its sign bit), so that sorting by it is a strict order; both zeros are one.
std::uint32_t FartherFirst(float depth) {
    depth += 0.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &depth, sizeof bits);
    const std::uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return ~ascending;
}

struct TextKey {
    std::string text;
    int size;
    bool bold;
    bool italic;
    // The integers and flags are compared before the string, so most unequal keys are told apart
    // without comparing text. Colour is not part of the key because textures are rendered white
    // and tinted when drawn.
    bool operator<(const TextKey& o) const { return std::tie(size, bold, italic, text) < std::tie(o.size, o.bold, o.italic, o.text); }
};
struct PictureKey {
    const Pictures::Picture* picture;
    int width, height;
    bool operator<(const PictureKey& o) const { return std::tie(picture, width, height) < std::tie(o.picture, o.width, o.height); }
};
struct TextTexture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // the texture's pixels, kept when drawing straight into a surface
    int width = 0, height = 0;
    // Value of Impl::frame at the last lookup; DrawUI compares it with the current frame to decide
    // when to free the texture.
    int lastUsed = 0;
};

// Where a surface's channels are, when it is 32-bit with 8-bit channels and an alpha channel.
bool ChannelShifts(const SDL_PixelFormat& f, int& r, int& g, int& b, int& a) {
    if (f.BytesPerPixel != 4 || f.Rloss || f.Gloss || f.Bloss || f.Aloss || !f.Amask) return false;
    r = f.Rshift, g = f.Gshift, b = f.Bshift, a = f.Ashift;
    return true;
}

// A surface as a source of pixels for raster::Copy; false when its layout is not one Copy reads.
bool AsPixels(const SDL_Surface* surface, raster::Pixels& out) {
    if (!surface || SDL_MUSTLOCK(surface) || !ChannelShifts(*surface->format, out.rShift, out.gShift, out.bShift, out.aShift))
        return false;
    out.pixels = static_cast<const uint8_t*>(surface->pixels);
    out.pitch = surface->pitch;
    out.width = surface->w;
    out.height = surface->h;
    return true;
}

}  // namespace

struct SceneRenderer::Impl {
    SDL_Renderer* target;
    // The surface `target` draws into, when flat shapes and plain copies are written into it directly.
    SDL_Surface* surface = nullptr;
    raster::Canvas canvas;  // the surface and the current viewport, valid while `direct`
    bool direct = false;
    std::string fontFile;
    bool ttfStarted = false;
    bool fontFailed = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;  // by pixel size and bold
    std::map<TextKey, TextTexture> texts;
    struct MeasuredText {
        int width = 0;
        int lastUsed = 0;
    };
    std::map<TextKey, MeasuredText> widths;
    struct PictureTextureEntry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // the texture's pixels, kept when drawing straight into a surface
        int lastUsed = 0;
    };
    std::map<PictureKey, PictureTextureEntry> pictures;
    std::set<SDL_Texture*> opaquePictures;  // without a see-through pixel: drawn without blending
    std::unordered_map<SDL_Texture*, SDL_Surface*> pictureSurfaces;  // each picture texture's kept pixels
    // Each image's size last frame, by the image's instance id: an address can be handed to a new
    // image once the old one is freed, and which one it is depends on the heap, not on the run.
    std::unordered_map<std::uint64_t, std::pair<int, int>> drawnSizes;
    int frame = 0;
    std::vector<Triangle> triangles;
    std::vector<PaintKey> order;
    float coverAmount = 0;  // the global cover colour and its amount, read once a scene
    Color coverColor;
    std::vector<SDL_Vertex> vertices;
    // Holds whichever camera was set last, so DrawScene and DrawUI each call Set before they
    // project.
    View view;

    Impl(SDL_Renderer* r, SDL_Surface* s) : target(r), surface(s), fontFile(FontSetting()) {
        int shift = 0;
        if (surface && !ChannelShifts(*surface->format, shift, shift, shift, shift)) surface = nullptr;
    }
    ~Impl() {
        for (auto& [key, t] : texts) {
            SDL_DestroyTexture(t.texture);
            if (t.pixels) SDL_FreeSurface(t.pixels);
        }
        for (auto& [key, t] : pictures) {
            if (t.texture) SDL_DestroyTexture(t.texture);
            if (t.pixels) SDL_FreeSurface(t.pixels);
        }
        for (auto& [key, f] : fonts)
            if (f) TTF_CloseFont(f);
        if (ttfStarted) TTF_Quit();
    }

    // Sets the viewport, and whether shapes go straight into the surface: only while it needs no lock.
    void SetViewport(const PixelRect& viewport) {
        SDL_Rect rect{viewport.x, viewport.y, viewport.width, viewport.height};
        SDL_RenderSetViewport(target, &rect);
        direct = surface && !SDL_MUSTLOCK(surface);
        if (!direct) return;
        canvas.pixels = static_cast<uint8_t*>(surface->pixels);
        canvas.pitch = surface->pitch;
        canvas.width = surface->w;
        canvas.height = surface->h;
        canvas.clipX = canvas.originX = viewport.x;
        canvas.clipY = canvas.originY = viewport.y;
        canvas.clipWidth = viewport.width;
        canvas.clipHeight = viewport.height;
        ChannelShifts(*surface->format, canvas.rShift, canvas.gShift, canvas.bShift, canvas.aShift);
    }

    // Draws a flat triangle straight into the surface (only while `direct`).
    void FillDirect(const std::array<SDL_Vertex, 3>& v, bool blend) {
        SDL_RenderFlush(target);  // what SDL was asked to draw comes first
        const float x[3] = {v[0].position.x, v[1].position.x, v[2].position.x};
        const float y[3] = {v[0].position.y, v[1].position.y, v[2].position.y};
        const SDL_Color c = v[0].color;
        raster::FillTriangle(canvas, x, y, raster::Rgba{c.r, c.g, c.b, c.a}, blend);
    }

    // Draws textured triangles (three vertices each, one colour) straight into the surface; false
    // when the texture's pixels were not kept (SDL draws them then).
    bool BlitDirect(SDL_Texture* texture, const SDL_Vertex* v, std::size_t count, bool blend) {
        if (!direct) return false;
        auto found = pictureSurfaces.find(texture);
        raster::Pixels source;
        if (found == pictureSurfaces.end() || !AsPixels(found->second, source)) return false;
        SDL_RenderFlush(target);
        const float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
        for (std::size_t i = 0; i + 2 < count; i += 3) {
            const float x[3] = {v[i].position.x, v[i + 1].position.x, v[i + 2].position.x};
            const float y[3] = {v[i].position.y, v[i + 1].position.y, v[i + 2].position.y};
            const int u[3] = {static_cast<int>(v[i].tex_coord.x * w), static_cast<int>(v[i + 1].tex_coord.x * w),
                              static_cast<int>(v[i + 2].tex_coord.x * w)};
            const int t[3] = {static_cast<int>(v[i].tex_coord.y * h), static_cast<int>(v[i + 1].tex_coord.y * h),
                              static_cast<int>(v[i + 2].tex_coord.y * h)};
            const SDL_Color c = v[i].color;
            raster::BlitTriangle(canvas, source, u, t, x, y, raster::Rgba{c.r, c.g, c.b, c.a}, blend);
        }
        return true;
    }

    // ---------------------------------------------------------------- pictures

    // The picture of a sprite or texture name, null when the name has none (warned once).
    static const Pictures::Picture* FindPicture(const std::string& name) {
        const Pictures::Picture* picture = Pictures::Find(name);
        if (!picture && WarnedNames().insert(name).second)
            Debug::LogWarning("No picture for the sprite \"" + name + "\"; it is drawn as a plain rectangle");
        return picture;
    }

    static bool Opaque(SDL_Surface& surface) {
        if (surface.format->BytesPerPixel != 4 || surface.format->Amask == 0) return surface.format->Amask == 0;
        const Uint32 mask = surface.format->Amask;
        if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
        bool opaque = true;
        for (int y = 0; y < surface.h && opaque; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
            for (int x = 0; x < surface.w; ++x)
                if ((row[x] & mask) != mask) {
                    opaque = false;
                    break;
                }
        }
        if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
        return opaque;
    }

    // Textured drawing blends unless both the picture and its tint are opaque, which the software
    // renderer copies several times faster.
    void SetPictureBlending(SDL_Texture* texture, Uint8 alpha) {
        SDL_SetTextureBlendMode(texture, alpha == 255 && opaquePictures.count(texture) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }

    // The picture rasterised to about `width` x `height` pixels (stretched to that box), made once per
    // size step; null when the picture cannot be rasterised.
    SDL_Texture* PictureTexture(const Pictures::Picture& picture, float width, float height, bool exact) {
        const PictureKey key{&picture, exact ? ExactSize(width) : PictureSize(width), exact ? ExactSize(height) : PictureSize(height)};
        auto found = pictures.find(key);
        if (found != pictures.end()) {
            found->second.lastUsed = frame;
            return found->second.texture;
        }
        // Fixing the document's own size with no kept proportions stretches its view box to the box.
        std::string svg = picture.svg;
        svg.insert(4, " width=\"" + std::to_string(key.width) + "\" height=\"" + std::to_string(key.height) +
                          "\" preserveAspectRatio=\"none\"");
        SDL_Texture* texture = nullptr;
        SDL_Surface* kept = nullptr;
        if (SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()))) {
            SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, key.width, key.height);
            // In the off-screen target's layout, so that drawing it needs no conversion.
            SDL_Surface* surface = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (loaded) SDL_FreeSurface(loaded);
            if (surface) {
                texture = SDL_CreateTextureFromSurface(target, surface);
                if (texture && Opaque(*surface)) opaquePictures.insert(texture);
                if (texture && this->surface) kept = surface;
                else SDL_FreeSurface(surface);
                // Rasterised at about the drawn size, so the nearest texel is close enough and fast.
                if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            }
            SDL_RWclose(rw);
        }
        pictures.emplace(key, PictureTextureEntry{texture, kept, frame});
        if (kept) pictureSurfaces[texture] = kept;
        return texture;
    }

    // ---------------------------------------------------------------- scene

    // Clips a camera-space triangle at the near plane and queues what is left; `uv` (with a
    // texture) are the corners' texture coordinates, carried through the clipping.
    void AddClipped(const std::array<Vector3, 3>& c, SDL_Color color, int queue, int sortingOrder,
                    SDL_Texture* texture = nullptr, const std::array<SDL_FPoint, 3>& uv = {}, float fixedDepth = -1) {
        std::array<Vector3, 4> poly;
        std::array<SDL_FPoint, 4> polyUv;
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            const Vector3 a = c[i], b = c[(i + 1) % 3];
            const SDL_FPoint ua = uv[i], ub = uv[(i + 1) % 3];
            const bool aIn = a.z >= view.nearPlane, bIn = b.z >= view.nearPlane;
            if (aIn) {
                polyUv[count] = ua;
                poly[count++] = a;
            }
            if (aIn != bIn) {
                const float t = (view.nearPlane - a.z) / (b.z - a.z);
                polyUv[count] = {ua.x + (ub.x - ua.x) * t, ua.y + (ub.y - ua.y) * t};
                poly[count++] = a + (b - a) * t;
            }
        }
        for (int i = 1; i + 1 < count; ++i) {
            const int index[3] = {0, i, i + 1};
            Triangle t;
            t.texture = texture;
            float depth = 0;
            for (int k = 0; k < 3; ++k) {
                t.vertices[k] = SDL_Vertex{view.ToPixels(poly[index[k]]), color, polyUv[index[k]]};
                depth += poly[index[k]].z;
            }
            t.layer = fixedDepth >= 0 ? SPRITE_LAYER : std::min(queue, GEOMETRY_QUEUE);
            t.queue = queue;
            t.sortingOrder = sortingOrder;
            t.depth = fixedDepth >= 0 ? fixedDepth : depth / 3;
            if (t.depth > view.farPlane) continue;
            triangles.push_back(t);
        }
    }

    void AddMesh(const MeshRenderer& renderer) {
        const MeshFilter* filter = renderer.GetComponent<MeshFilter>();
        if (!filter) return;
        const std::shared_ptr<Material> material = renderer.sharedMaterial();
        // A renderer without a material takes the end iterator, the same path as a material whose
        // shader name is not registered: the mesh is then drawn in its plain colour.
        auto shader = material ? Shaders().find(material->shader) : Shaders().end();
        const bool fine = shader != Shaders().end() && shader->second.byHeight;
        const PrimitiveMesh* mesh = fine ? FindFineMesh(filter->mesh) : FindPrimitiveMesh(filter->mesh);
        if (!mesh) return;
        // Plane and Quad have no thickness and so no far side of their own, which is why they are
        // shown from behind as well. For other shapes, faces turned away are dropped.
        AddShape(renderer, *mesh, filter->mesh == "Plane" || filter->mesh == "Quad", filter->size);
    }

    void AddShape(const Renderer& renderer, const PrimitiveMesh& mesh, bool twoSided, Vector3 size) {
        const std::shared_ptr<Material> material = renderer.sharedMaterial();
        const Color color = material ? material->color() : Color::white();
        // The scene's background cover: the background's materials blend towards one colour; what is
        // played with (blendables, glass, juice, hand, blender) keeps its own.
        const bool backgroundAware = material && BackgroundShaders().count(material->shader);
        const float cover = backgroundAware ? coverAmount : 0.0f;
        const ShaderFunction* shader = nullptr;
        if (material)
            if (auto found = Shaders().find(material->shader); found != Shaders().end()) shader = &found->second.function;
        if (color.a <= 0 && !shader) return;
        const int queue = material ? material->renderQueue : 2000;
        const Transform& t = renderer.transform();
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        const Vector3 scale = Vector3::Scale(t.lossyScale(), size);
        if (!Finite(position) || !Finite(rotation) || !Finite(scale)) return;
        // Normals go through the inverse transpose of the scale, written without dividing by it.
        const Vector3 normalScale{scale.y * scale.z, scale.x * scale.z, scale.x * scale.y};
        const Vector3 offset = view.ToCamera(position);
        const Quaternion toCamera = view.inverseRotation * rotation;
        const Linear toView = Linear::RotationScale(toCamera, scale);
        const Linear normalToWorld = Linear::RotationScale(rotation, normalScale);
        const Linear normalToView = Linear::RotationScale(toCamera, normalScale);
        for (std::size_t i = 0; i < mesh.triangleCount(); ++i) {
            std::array<Vector3, 3> c;
            for (int k = 0; k < 3; ++k) c[k] = offset + toView(mesh.positions[i * 3 + k]);
            if (c[0].z < view.nearPlane && c[1].z < view.nearPlane && c[2].z < view.nearPlane) continue;
            Vector3 worldNormal = normalToWorld(mesh.normals[i]);
            const float length = worldNormal.magnitude();
            if (!(length > 1e-12f)) continue;
            worldNormal = worldNormal / length;
            // Only its side matters here, which its length does not change.
            const Vector3 cameraNormal = normalToView(mesh.normals[i]);
            const float facing = view.orthographic ? cameraNormal.z : Vector3::Dot(cameraNormal, c[0]);
            float light = AMBIENT + DIFFUSE * std::max(0.0f, -Vector3::Dot(worldNormal, LIGHT_DIRECTION));
            if (facing >= 0) {
                if (!twoSided) continue;
                light = AMBIENT + DIFFUSE * std::max(0.0f, Vector3::Dot(worldNormal, LIGHT_DIRECTION));
            }
            Color base = color;
            if (shader) {
                const Vector3 unit = (mesh.positions[i * 3] + mesh.positions[i * 3 + 1] + mesh.positions[i * 3 + 2]) / 3.0f;
                base = (*shader)(*material, ShaderPoint{Vector3::Scale(unit, size), unit});
                if (!(base.a > 0)) continue;
            }
            if (cover > 0)
                base = Color{Mathf::Lerp(base.r, coverColor.r, cover), Mathf::Lerp(base.g, coverColor.g, cover),
                             Mathf::Lerp(base.b, coverColor.b, cover), base.a};
            const SDL_Color shaded = ToSdl({base.r * light, base.g * light, base.b * light, base.a});
            AddClipped(c, shaded, queue, renderer.sortingOrder);
        }
    }

    // A flat quad facing the camera at a camera-space centre.
    void AddBillboard(Vector3 centre, float half, SDL_Color color, int queue, int sortingOrder) {
        // The corners are offset in camera space at one z, so the quad faces the viewer however
        // the camera is turned. Both triangles get the same depth, which keeps them together when
        // sorted.
        const Vector3 a = centre + Vector3{-half, -half, 0}, b = centre + Vector3{half, -half, 0};
        const Vector3 c = centre + Vector3{half, half, 0}, d = centre + Vector3{-half, half, 0};
        AddClipped({a, b, c}, color, queue, sortingOrder);
        AddClipped({a, c, d}, color, queue, sortingOrder);
    }

    void AddSprite(const SpriteRenderer& sprite) {
        if (sprite.sprite.empty() || sprite.color.a <= 0) return;
        static const PrimitiveMesh* quad = FindPrimitiveMesh("Quad");
        const std::shared_ptr<Material> material = sprite.sharedMaterial();
        const int queue = material ? material->renderQueue : SPRITE_QUEUE;
        const Transform& t = sprite.transform();
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        const Vector3 scale = t.lossyScale();
        if (!Finite(position) || !Finite(rotation) || !Finite(scale)) return;
        const Vector3 offset = view.ToCamera(position);
        const Quaternion toCamera = view.inverseRotation * rotation;
        const SDL_Color color = ToSdl(sprite.color);
        // The picture at the size the sprite covers on screen (its scale at its distance).
        SDL_Texture* texture = nullptr;
        float pixelWidth = 0, pixelHeight = 0;
        if (const Pictures::Picture* picture = FindPicture(sprite.sprite)) {
            const float depth = std::max(offset.z, view.nearPlane);
            const float perUnit = view.orthographic ? view.height / (2 * view.halfHeight) : view.height / (2 * view.halfHeight * depth);
            pixelWidth = std::fabs(scale.x) * perUnit;
            pixelHeight = std::fabs(scale.y) * perUnit;
            texture = PictureTexture(*picture, pixelWidth, pixelHeight, false);
        }
        // The sprites of one object tree are layers: painted at the depth of the tree's root, in
        // their sorting order, instead of triangle by triangle.
        const Vector3 root = view.ToCamera(const_cast<Transform&>(t).root().position());
        const float layerDepth = Finite(root) ? std::max(root.z, view.nearPlane) : view.nearPlane;
        if (!texture) {
            for (std::size_t i = 0; i < quad->triangleCount(); ++i) {
                std::array<Vector3, 3> c;
                for (int k = 0; k < 3; ++k) c[k] = offset + toCamera * Vector3::Scale(quad->positions[i * 3 + k], scale);
                AddClipped(c, color, queue, sprite.sortingOrder, nullptr, {}, layerDepth);
            }
            return;
        }
        // A picture goes in cells small enough for the software renderer's textured triangles.
        const int cells = std::clamp(static_cast<int>(std::ceil(std::max(pixelWidth, pixelHeight) / TEXTURED_CELL)), 1, 16);
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j) {
                const float x0 = static_cast<float>(i) / cells - 0.5f, x1 = static_cast<float>(i + 1) / cells - 0.5f;
                const float y0 = static_cast<float>(j) / cells - 0.5f, y1 = static_cast<float>(j + 1) / cells - 0.5f;
                // Four triangles about the cell's centre, never two that make a rectangle (see FillTextured).
                const Vector3 corners[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {(x0 + x1) / 2, (y0 + y1) / 2, 0}};
                std::array<Vector3, 5> c;
                std::array<SDL_FPoint, 5> uv;
                for (int k = 0; k < 5; ++k) {
                    c[k] = offset + toCamera * Vector3::Scale(corners[k], scale);
                    uv[k] = {corners[k].x + 0.5f, 0.5f - corners[k].y};  // x right, y up on the quad
                }
                for (int k = 0; k < 4; ++k)
                    AddClipped({c[4], c[k], c[(k + 1) % 4]}, color, queue, sprite.sortingOrder, texture,
                               {uv[4], uv[k], uv[(k + 1) % 4]}, layerDepth);
            }
    }

    // A playing system shows a few small quads of its start colour that rise and spread over its cycle.
    void AddParticles(const ParticleSystem& system) {
        // No particle state is stored between frames: positions are computed afresh from the
        // system's time, so the same time gives the same picture.
        if (!system.isPlaying()) return;
        const Transform& t = system.transform();
        const Vector3 position = t.position();
        if (!Finite(position)) return;
        // A system without a duration stays at the start of its cycle, which also avoids dividing
        // by zero.
        const float cycle = system.duration > 0 ? system.time() / system.duration : 0;
        const Vector3 scale = t.lossyScale();
        // The scale changes the quads but not how far they spread. The floor of 0.2 keeps them
        // from vanishing on tiny objects: 0.06 * 0.2 = 0.012 units.
        const float size = PARTICLE_SIZE * std::max({std::fabs(scale.x), std::fabs(scale.y), 0.2f});
        for (int i = 0; i < PARTICLES_SHOWN; ++i) {
            // A fixed spread per particle index, so a paused picture stays the same.
            const float a = static_cast<float>(i) * 2.39996f;
            // Particles are spaced evenly over the cycle and wrap round. At cycle 0.75, particle 5
            // has 0.75 + 0.5 = 1.25, so phase 0.25, which puts it at radius 0.1125 and height 0.1.
            const float phase = std::fmod(cycle + static_cast<float>(i) / PARTICLES_SHOWN, 1.0f);
            const float radius = 0.05f + 0.25f * phase;
            const Vector3 world = position + Vector3{std::cos(a) * radius, 0.4f * phase, std::sin(a) * radius};
            // Dividing by one less than the count makes the first particle take the gradient's
            // start and the last one its end.
            const Color c = system.startColor.Evaluate(static_cast<float>(i) / (PARTICLES_SHOWN - 1));
            if (c.a <= 0) continue;
            AddBillboard(view.ToCamera(world), size * 0.5f, ToSdl(c), SPRITE_QUEUE, 0);
        }
    }

    std::size_t DrawScene(const Camera& camera, PixelRect viewport, bool clear) {
        SetViewport(viewport);
        if (clear && direct) {
            // Filled here rather than by SDL, whose fill writes past the caches: the triangles that
            // follow then find the surface there instead of in memory.
            const SDL_Color bg = ToSdl(camera.backgroundColor);
            SDL_RenderFlush(target);
            raster::Fill(canvas, raster::Rgba{bg.r, bg.g, bg.b, 255});
        } else if (clear) {
            const SDL_Color bg = ToSdl(camera.backgroundColor);
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(target, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(target, nullptr);
        }
        if (viewport.width <= 0 || viewport.height <= 0 || !view.Set(camera, viewport)) return 0;
        triangles.clear();
        coverAmount = Mathf::Clamp01(Shader::GetGlobalFloat("_SetColorAmount"));
        coverColor = Shader::GetGlobalColor("_SetColor");
        for (const MeshRenderer* r : FindObjectsOfType<MeshRenderer>())
            if (r->isVisible()) AddMesh(*r);
        // Skinned meshes draw like static ones: the shape their filter names, at their pose.
        for (const SkinnedMeshRenderer* r : FindObjectsOfType<SkinnedMeshRenderer>())
            if (r->isVisible())
                if (const MeshFilter* f = r->GetComponent<MeshFilter>())
                    if (const PrimitiveMesh* mesh = FindPrimitiveMesh(f->mesh)) AddShape(*r, *mesh, false, f->size);
        for (const SpriteRenderer* s : FindObjectsOfType<SpriteRenderer>())
            if (s->isVisible()) AddSprite(*s);
        for (const ParticleSystem* p : FindObjectsOfType<ParticleSystem>())
            if (p->isActiveAndEnabled()) AddParticles(*p);
        // The painting order, sorted as small keys rather than moving the triangles themselves.
        order.clear();
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            const Triangle& t = triangles[i];
            order.push_back({t.layer, FartherFirst(t.depth), t.queue, t.sortingOrder, static_cast<std::uint32_t>(i)});
        }
        // Ties keep the order the triangles were made in: the index ends every key, which makes the
        // order total and lets an unstable sort (no buffer to allocate) give the stable result.
        std::sort(order.begin(), order.end(), [](const PaintKey& a, const PaintKey& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.farther != b.farther) return a.farther < b.farther;
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            return a.index < b.index;
        });
        // Runs of opaque triangles are drawn without blending, which the software renderer fills
        // several times faster.
        vertices.clear();
        bool blending = false;
        SDL_Texture* texture = nullptr;
        auto flush = [&] {
            if (vertices.empty()) return;
            if (texture && BlitDirect(texture, vertices.data(), vertices.size(), blending)) {
                vertices.clear();
                return;
            }
            SDL_SetRenderDrawBlendMode(target, blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            if (texture) SetPictureBlending(texture, blending ? 0 : 255);
            SDL_RenderGeometry(target, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
            vertices.clear();
        };
        for (const PaintKey& key : order) {
            const Triangle& t = triangles[key.index];
            if (direct && !t.texture) {
                flush();
                FillDirect(t.vertices, t.vertices[0].color.a != 255);
                continue;
            }
            const bool opaque = t.vertices[0].color.a == 255 && (!t.texture || opaquePictures.count(t.texture));
            if (opaque == blending || t.texture != texture) {
                flush();
                blending = !opaque;
                texture = t.texture;
            }
            vertices.insert(vertices.end(), t.vertices.begin(), t.vertices.end());
        }
        flush();
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        return triangles.size();
    }

    // ---------------------------------------------------------------- UI

    struct Quad {
        // The order matches the corners Corners receives from GetWorldCorners: round the
        // rectangle, starting at the lower left.
        SDL_FPoint lowerLeft, upperLeft, upperRight, lowerRight;
        // The point at (u, v) of the rectangle, (0, 0) lower-left, (1, 1) upper-right.
        SDL_FPoint At(float u, float v) const {
            // Starts at the lower-left corner and goes u along the bottom edge and v along the
            // left edge; (0.5, 0) is the middle of the bottom.
            return {lowerLeft.x + u * (lowerRight.x - lowerLeft.x) + v * (upperLeft.x - lowerLeft.x),
                    lowerLeft.y + u * (lowerRight.y - lowerLeft.y) + v * (upperLeft.y - lowerLeft.y)};
        }
    };

    // The element's corners in viewport pixels; false when it is off-camera or has no area.
    bool Corners(const RectTransform& rect, const Canvas& root, const Camera* camera, const PixelRect& viewport, Quad& out) {
        const std::array<Vector3, 4> w = rect.GetWorldCorners();
        std::array<SDL_FPoint, 4> p;
        if (root.renderMode == RenderMode::WorldSpace) {
            if (!camera) return false;
            for (int i = 0; i < 4; ++i) {
                const Vector3 c = view.ToCamera(w[i]);
                // World-space elements are not cut at the near plane: one corner in front of it
                // hides the whole element.
                if (!Finite(c) || c.z < view.nearPlane) return false;
                p[i] = view.ToPixels(c);
            }
        } else {
            // For the screen-space modes the corners are taken as screen pixels with y upwards.
            // They are scaled to the viewport and flipped: with a 1080 high screen and a 540 high
            // viewport, y = 1080 lands on row 0.
            const float sx = static_cast<float>(viewport.width) / static_cast<float>(Screen::width());
            const float sy = static_cast<float>(viewport.height) / static_cast<float>(Screen::height());
            for (int i = 0; i < 4; ++i) {
                if (!Finite(w[i])) return false;
                p[i] = {w[i].x * sx, static_cast<float>(viewport.height) - w[i].y * sy};
            }
        }
        out = {p[0], p[1], p[2], p[3]};
        // Cross product of the bottom and left edges, which is the rectangle's area. Its sign
        // depends on orientation and is ignored, so mirrored elements are still drawn.
        const float area = (p[3].x - p[0].x) * (p[1].y - p[0].y) - (p[3].y - p[0].y) * (p[1].x - p[0].x);
        return std::fabs(area) > 1e-6f;
    }

    void FillPolygon(const Quad& q, const std::vector<SDL_FPoint>& uv, SDL_Color color) {
        if (uv.size() < 3) return;
        if (direct) {
            const SDL_FPoint first = q.At(uv[0].x, uv[0].y);
            for (std::size_t i = 1; i + 1 < uv.size(); ++i)
                FillDirect({SDL_Vertex{first, color, {0, 0}}, SDL_Vertex{q.At(uv[i].x, uv[i].y), color, {0, 0}},
                            SDL_Vertex{q.At(uv[i + 1].x, uv[i + 1].y), color, {0, 0}}},
                           color.a != 255);
            return;
        }
        vertices.clear();
        const SDL_FPoint first = q.At(uv[0].x, uv[0].y);
        for (std::size_t i = 1; i + 1 < uv.size(); ++i) {
            vertices.push_back({first, color, {0, 0}});
            vertices.push_back({q.At(uv[i].x, uv[i].y), color, {0, 0}});
            vertices.push_back({q.At(uv[i + 1].x, uv[i + 1].y), color, {0, 0}});
        }
        SDL_SetRenderDrawBlendMode(target, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(target, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    }

    // The filled part of a Filled image, as a polygon in the rectangle's unit square.
    static std::vector<SDL_FPoint> FillShape(const Image& image) {
        const float amount = image.fillAmount();
        if (amount <= 0) return {};
        using M = Image::FillMethod;
        const int origin = image.fillOrigin;
        if (image.fillMethod == M::Horizontal) {
            // Origin 1 fills from the far side: an amount of 0.3 covers 0.7 to 1 instead of 0 to
            // 0.3.
            const float a = origin == 1 ? 1 - amount : 0, b = origin == 1 ? 1 : amount;
            return {{a, 0}, {b, 0}, {b, 1}, {a, 1}};
        }
        if (image.fillMethod == M::Vertical) {
            const float a = origin == 1 ? 1 - amount : 0, b = origin == 1 ? 1 : amount;
            return {{0, a}, {1, a}, {1, b}, {0, b}};
        }
        // Radial fills sweep a ray about a centre; angles in degrees, counter-clockwise from +x.
        SDL_FPoint centre{0.5f, 0.5f};
        float start = 0, sweep = 360;
        // The remainder of a negative number is negative in C++, so adding 4 and reducing again
        // keeps the table index in 0 to 3: -1 becomes 3.
        const int o = ((origin % 4) + 4) % 4;
        if (image.fillMethod == M::Radial90) {
            // The centre is one corner of the rectangle, and the start angle lies along one of its
            // edges so that a clockwise quarter turn covers it. From the lower left the ray goes
            // from 90, straight up, to 0, along the bottom.
            static const SDL_FPoint centres[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float starts[] = {90, 0, -90, 180};
            centre = centres[o];
            start = starts[o];
            sweep = 90;
        } else if (image.fillMethod == M::Radial180) {
            // The centre is the middle of one edge, and half a turn from the start angle covers
            // the rectangle: from the bottom edge the ray goes from 180 through 90 to 0.
            static const SDL_FPoint centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float starts[] = {180, 90, 0, -90};
            centre = centres[o];
            start = starts[o];
            sweep = 180;
        } else {
            // A full turn about the middle; the origin picks the side it begins at: bottom, right,
            // top, left.
            static const float starts[] = {-90, 0, 90, 180};
            start = starts[o];
        }
        // A quarter from the lower left then starts at 0 and rises to 90. A full turn has no other
        // end, so it keeps its start angle.
        if (!image.fillClockwise && sweep < 360) start -= sweep;  // the same wedge, filled from its other end
        const float direction = image.fillClockwise ? -1.0f : 1.0f;
        const float end = start + direction * sweep * amount;
        // The boundary is exact when every corner passed is a sample of its own.
        std::vector<float> angles{start, end};
        // Between two neighbouring samples the fan draws a straight line, which would cut off a
        // corner lying between them.
        const SDL_FPoint corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const float lo = std::min(start, end), hi = std::max(start, end);
        for (const SDL_FPoint& c : corners) {
            // A corner that is itself the centre has no direction from it and is already in the
            // polygon.
            if (c.x == centre.x && c.y == centre.y) continue;
            float a = std::atan2(c.y - centre.y, c.x - centre.x) * Mathf::Rad2Deg;
            while (a > lo) a -= 360;
            // Tries the corner's angle in each turn that falls strictly inside the sweep. Half of
            // a clockwise fill from the bottom runs from -90 to -270: the corner at -135 fits as
            // it is, the one at 135 fits as -225, and those at -45 and 45 drop out, which leaves
            // the left half.
            for (a += 360; a < hi; a += 360)
                if (a > lo) angles.push_back(a);
        }
        std::sort(angles.begin(), angles.end());
        if (direction < 0) std::reverse(angles.begin(), angles.end());
        std::vector<SDL_FPoint> polygon{centre};
        for (float a : angles) {
            const float dx = std::cos(a * Mathf::Deg2Rad), dy = std::sin(a * Mathf::Deg2Rad);
            // Finds how far the ray travels to the nearest side in its direction. From the middle
            // at 45 degrees both sides are 0.707 away, which gives the corner (1, 1).
            float t = 1e9f;
            // The thresholds ignore sides almost parallel to the ray. The cosine of 90 degrees
            // comes out as a tiny non-zero number, and with a centre at x = 0 its sign could
            // otherwise make the distance 0 and collapse the point onto the centre.
            if (dx > 1e-6f) t = std::min(t, (1 - centre.x) / dx);
            if (dx < -1e-6f) t = std::min(t, -centre.x / dx);
            if (dy > 1e-6f) t = std::min(t, (1 - centre.y) / dy);
            if (dy < -1e-6f) t = std::min(t, -centre.y / dy);
            polygon.push_back({centre.x + t * dx, centre.y + t * dy});
        }
        return polygon;
    }

    // A null `filled` means the whole rectangle; otherwise the shape comes from the image's fill
    // settings.
    void DrawGraphicRect(const Quad& q, Color color, const Image* filled) {
        if (color.a <= 0) return;
        const SDL_Color c = ToSdl(color);
        if (filled) FillPolygon(q, FillShape(*filled), c);
        else FillPolygon(q, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, c);
    }

    // A polygon of the rectangle's unit square showing the part `region` of a texture (u right, v up).
    // The software renderer mis-draws (and can crash on) large textured triangles, so the polygon is
    // cut into cells of at most TEXTURED_CELL pixels first.
    void FillTextured(const Quad& q, const std::vector<SDL_FPoint>& uv, SDL_Color color, SDL_Texture* texture,
                      const Rect& region = {0, 0, 1, 1}) {
        if (uv.size() < 3) return;
        if (CopyRectangle(q, uv, color, texture, region)) return;
        const float width = std::hypot(q.lowerRight.x - q.lowerLeft.x, q.lowerRight.y - q.lowerLeft.y);
        const float height = std::hypot(q.upperLeft.x - q.lowerLeft.x, q.upperLeft.y - q.lowerLeft.y);
        const int columns = std::clamp(static_cast<int>(std::ceil(width / TEXTURED_CELL)), 1, 64);
        const int rows = std::clamp(static_cast<int>(std::ceil(height / TEXTURED_CELL)), 1, 64);
        vertices.clear();
        auto vertex = [&](SDL_FPoint p) {
            return SDL_Vertex{q.At(p.x, p.y), color, {region.x + p.x * region.width, 1 - (region.y + p.y * region.height)}};
        };
        std::vector<SDL_FPoint> piece, next;
        for (std::size_t i = 1; i + 1 < uv.size(); ++i) {
            const SDL_FPoint triangle[3] = {uv[0], uv[i], uv[i + 1]};
            float lo[2] = {1, 1}, hi[2] = {0, 0};
            for (const SDL_FPoint& p : triangle) {
                lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
                lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
            }
            const int c0 = std::max(0, static_cast<int>(lo[0] * columns)), c1 = std::min(columns - 1, static_cast<int>(hi[0] * columns));
            const int r0 = std::max(0, static_cast<int>(lo[1] * rows)), r1 = std::min(rows - 1, static_cast<int>(hi[1] * rows));
            for (int c = c0; c <= c1; ++c)
                for (int r = r0; r <= r1; ++r) {
                    // The triangle clipped to the cell: convex, so a fan triangulates it.
                    piece.assign(triangle, triangle + 3);
                    const float bounds[4] = {static_cast<float>(c) / columns, static_cast<float>(c + 1) / columns,
                                             static_cast<float>(r) / rows, static_cast<float>(r + 1) / rows};
                    for (int edge = 0; edge < 4 && piece.size() >= 3; ++edge) {
                        const bool onX = edge < 2, keepAbove = edge % 2 == 0;
                        const float limit = bounds[edge];
                        auto inside = [&](SDL_FPoint p) { return keepAbove ? (onX ? p.x : p.y) >= limit : (onX ? p.x : p.y) <= limit; };
                        next.clear();
                        for (std::size_t k = 0; k < piece.size(); ++k) {
                            const SDL_FPoint a = piece[k], b = piece[(k + 1) % piece.size()];
                            if (inside(a)) next.push_back(a);
                            if (inside(a) != inside(b)) {
                                const float da = (onX ? a.x : a.y) - limit, db = (onX ? b.x : b.y) - limit;
                                const float t = da / (da - db);
                                next.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
                            }
                        }
                        piece.swap(next);
                    }
                    if (piece.size() < 3) continue;
                    // A fan about the piece's centre: the software renderer takes two triangles that
                    // make an upright rectangle for a copy, and draws a mirrored or turned one wrong.
                    SDL_FPoint centre{0, 0};
                    for (const SDL_FPoint& p : piece) centre = {centre.x + p.x, centre.y + p.y};
                    centre = {centre.x / static_cast<float>(piece.size()), centre.y / static_cast<float>(piece.size())};
                    for (std::size_t k = 0; k < piece.size(); ++k) {
                        vertices.push_back(vertex(centre));
                        vertices.push_back(vertex(piece[k]));
                        vertices.push_back(vertex(piece[(k + 1) % piece.size()]));
                    }
                }
        }
        if (vertices.empty()) return;
        if (BlitDirect(texture, vertices.data(), vertices.size(), color.a != 255 || !opaquePictures.count(texture))) return;
        SetPictureBlending(texture, color.a);
        SDL_RenderGeometry(target, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    }

    // An upright rectangle of an upright quad is a plain copy of the texture's part, far cheaper than
    // textured triangles; false when the shape is anything else.
    bool CopyRectangle(const Quad& q, const std::vector<SDL_FPoint>& uv, SDL_Color color, SDL_Texture* texture, const Rect& region) {
        constexpr float EPSILON = 1e-3f;
        if (uv.size() != 4 || std::fabs(q.lowerLeft.x - q.upperLeft.x) > EPSILON || std::fabs(q.lowerLeft.y - q.lowerRight.y) > EPSILON ||
            !(q.lowerRight.x > q.lowerLeft.x) || !(q.lowerLeft.y > q.upperLeft.y))
            return false;
        float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
        for (const SDL_FPoint& p : uv) {
            u0 = std::min(u0, p.x), u1 = std::max(u1, p.x);
            v0 = std::min(v0, p.y), v1 = std::max(v1, p.y);
        }
        for (const SDL_FPoint& p : uv)
            if ((std::fabs(p.x - u0) > EPSILON && std::fabs(p.x - u1) > EPSILON) || (std::fabs(p.y - v0) > EPSILON && std::fabs(p.y - v1) > EPSILON))
                return false;
        if (!(u1 > u0) || !(v1 > v0)) return true;  // nothing to draw
        int w = 0, h = 0;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return false;
        const SDL_FPoint a = q.At(u0, v1), b = q.At(u1, v0);  // upper-left and lower-right on screen
        const SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
        const float tx0 = (region.x + u0 * region.width) * static_cast<float>(w), tx1 = (region.x + u1 * region.width) * static_cast<float>(w);
        const float ty0 = (1 - (region.y + v1 * region.height)) * static_cast<float>(h);
        const float ty1 = (1 - (region.y + v0 * region.height)) * static_cast<float>(h);
        const SDL_Rect src{static_cast<int>(std::floor(tx0)), static_cast<int>(std::floor(ty0)),
                           std::max(1, static_cast<int>(std::lround(tx1 - tx0))), std::max(1, static_cast<int>(std::lround(ty1 - ty0)))};
        if (CopyDirect(texture, src, dst, color, color.a != 255 || !opaquePictures.count(texture))) return true;
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SetPictureBlending(texture, color.a);
        SDL_RenderCopyF(target, texture, &src, &dst);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return true;
    }

    // A copy of a texture's part written straight into the surface; false when the texture's pixels
    // were not kept or a stretched copy reaches out of the viewport or the texture (SDL draws it then).
    bool CopyDirect(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint, bool blend) {
        if (!direct) return false;
        auto found = pictureSurfaces.find(texture);
        return found != pictureSurfaces.end() && CopyDirect(found->second, src, dst, tint, blend);
    }
    bool CopyDirect(const SDL_Surface* pixels, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint, bool blend) {
        raster::Pixels source;
        if (!(std::fabs(dst.x) < 1e8f && std::fabs(dst.y) < 1e8f && dst.w < 1e8f && dst.h < 1e8f)) return false;
        // Whole pixels as SDL takes them: each of the rectangle's numbers truncated.
        const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y), w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        if (!direct || !AsPixels(pixels, source)) return false;
        SDL_RenderFlush(target);
        const raster::Rgba by{tint.r, tint.g, tint.b, tint.a};
        if (w != src.w || h != src.h) return raster::CopyScaled(canvas, source, src.x, src.y, src.w, src.h, x, y, w, h, by, blend);
        raster::Copy(canvas, source, src.x, src.y, src.w, src.h, x, y, by, blend);
        return true;
    }

    // The part of a quad between (u0, v0) and (u1, v1) of its unit square.
    static Quad SubQuad(const Quad& q, float u0, float v0, float u1, float v1) {
        return {q.At(u0, v0), q.At(u0, v1), q.At(u1, v1), q.At(u1, v0)};
    }

    // A sprite's picture over the rectangle, tinted by the colour: stretched, kept in proportion,
    // filled, or sliced (corners kept, edges and middle stretched). False when the name has no picture.
    bool DrawPicture(const Quad& q, Color color, const std::string& name, const Image* image, const Rect* region,
                     const Graphic* owner) {
        const Pictures::Picture* picture = FindPicture(name);
        if (!picture) return false;
        if (color.a <= 0) return true;
        const float width = std::hypot(q.lowerRight.x - q.lowerLeft.x, q.lowerRight.y - q.lowerLeft.y);
        const float height = std::hypot(q.upperLeft.x - q.lowerLeft.x, q.upperLeft.y - q.lowerLeft.y);
        if (!(width > 0.5f) || !(height > 0.5f)) return true;
        const SDL_Color c = ToSdl(color);
        if (image && image->type == Image::Type::Sliced) {
            const float side = std::min(width, height);
            SDL_Texture* texture = PictureTexture(*picture, side, side, false);
            if (!texture) return false;
            const float border = side * SLICE_BORDER;
            const float u[4] = {0, border / width, 1 - border / width, 1}, v[4] = {0, border / height, 1 - border / height, 1};
            const float t[4] = {0, SLICE_BORDER, 1 - SLICE_BORDER, 1};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    FillTextured(SubQuad(q, u[i], v[j], u[i + 1], v[j + 1]), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, c, texture,
                                 Rect{t[i], t[j], t[i + 1] - t[i], t[j + 1] - t[j]});
            return true;
        }
        Quad box = q;
        float drawnWidth = width, drawnHeight = height;
        if (image && image->preserveAspect) {
            // The largest box of the picture's proportions, centred in the rectangle.
            const float aspect = picture->width / picture->height;
            if (width / height > aspect) {
                drawnWidth = height * aspect;
                const float half = drawnWidth / width / 2;
                box = SubQuad(q, 0.5f - half, 0, 0.5f + half, 1);
            } else {
                drawnHeight = width / aspect;
                const float half = drawnHeight / height / 2;
                box = SubQuad(q, 0, 0.5f - half, 1, 0.5f + half);
            }
        }
        // An upright picture that keeps its size from frame to frame is made at exactly that size, so
        // that drawing it is a plain copy; one that grows or shrinks uses the ladder's sizes.
        const bool upright = std::fabs(q.lowerLeft.x - q.upperLeft.x) < 1e-3f && std::fabs(q.lowerLeft.y - q.lowerRight.y) < 1e-3f;
        const std::pair<int, int> size{ExactSize(drawnWidth), ExactSize(drawnHeight)};
        if (drawnSizes.size() > MAX_DRAWN_SIZES) drawnSizes.clear();
        auto [last, fresh] = drawnSizes.try_emplace(owner ? owner->GetInstanceID() : 0, size);
        const bool steady = !fresh && last->second == size;
        last->second = size;
        SDL_Texture* texture = PictureTexture(*picture, drawnWidth, drawnHeight, upright && steady);
        if (!texture) return false;
        const std::vector<SDL_FPoint> shape = image && image->type == Image::Type::Filled
                                                  ? FillShape(*image)
                                                  : std::vector<SDL_FPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        FillTextured(box, shape, c, texture, region ? *region : Rect{0, 0, 1, 1});
        return true;
    }

    // ---- text

    TTF_Font* Font(int pixelSize, bool bold) {
        if (fontFailed) return nullptr;
        // The library starts with the first text that needs a font, so a renderer that draws no
        // text does not load it.
        if (!ttfStarted) {
            if (TTF_Init() != 0) {
                Debug::LogError(std::string("Cannot start the font library: ") + TTF_GetError() + "; texts are not drawn");
                fontFailed = true;
                return nullptr;
            }
            ttfStarted = true;
        }
        // Italic is not in the key, because TextPiece and TextWidth set the complete style before
        // each use; a style left over from an earlier call must not be relied on.
        auto key = std::make_pair(pixelSize, bold);
        auto found = fonts.find(key);
        if (found != fonts.end()) return found->second;
        TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
        if (!font) {
            Debug::LogError("Cannot open the font " + fontFile + ": " + TTF_GetError() + "; texts are not drawn");
            fontFailed = true;
            return nullptr;
        }
        if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        fonts[key] = font;
        return font;
    }

    TextTexture* TextPiece(const std::string& text, int size, bool bold, bool italic) {
        TextKey key{text, size, bold, italic};
        auto found = texts.find(key);
        if (found == texts.end()) {
            TTF_Font* font = Font(size, bold);
            if (!font) return nullptr;
            TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
            TextTexture entry;
            if (surface) {
                entry.texture = SDL_CreateTextureFromSurface(target, surface);
                entry.width = surface->w;
                entry.height = surface->h;
                // Kept in the target's own layout, so that drawing it needs no conversion.
                if (entry.texture && this->surface) entry.pixels = SDL_ConvertSurfaceFormat(surface, this->surface->format->format, 0);
                SDL_FreeSurface(surface);
                if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            }
            found = texts.emplace(std::move(key), entry).first;
        }
        found->second.lastUsed = frame;
        return found->second.texture ? &found->second : nullptr;
    }

    // Measured once while the text is shown: laying out a label every frame measures each word.
    int TextWidth(const std::string& text, int size, bool bold, bool italic) {
        TTF_Font* font = Font(size, bold);
        if (!font || text.empty()) return 0;
        auto [found, fresh] = widths.try_emplace(TextKey{text, size, bold, italic});
        found->second.lastUsed = frame;
        if (!fresh) return found->second.width;
        TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        found->second.width = w;
        return w;
    }

    struct Piece {
        std::string text;
        Color color;
        int size;
        bool bold, italic;
        float x;  // from the line's left edge
        int width;
    };
    struct Line {
        // Pieces run from left to right; a piece is a stretch of text in one style that is drawn
        // from one texture.
        std::vector<Piece> pieces;
        float width = 0;
        // Zero until text or a line break gives the line its height; the tallest style on the line
        // decides.
        float height = 0;
    };

    // Breaks the runs into lines no wider than `maxWidth` pixels, at spaces where it can.
    std::vector<Line> LayOut(const std::vector<TextRun>& runs, float pixelsPerUnit, float maxWidth, float lineSpacing) {
        // There is one line from the start, so lines.back() is valid for the first word.
        std::vector<Line> lines(1);
        auto lineHeight = [&](int size, bool bold) {
            TTF_Font* f = Font(size, bold);
            return f ? static_cast<float>(TTF_FontLineSkip(f)) * lineSpacing : 0.0f;
        };
        for (const TextRun& run : runs) {
            // Layout is done in pixels: a size of 14 at 1.5 pixels per unit becomes 21. The clamp
            // keeps tiny or huge scales within sizes the font is asked for.
            const int size = std::clamp(static_cast<int>(std::lround(run.size * pixelsPerUnit)), 1, 1000);
            if (run.text == "\n") {
                // A blank line has no words to give it a height, so it takes that of the line
                // break's own style and still takes up room.
                if (lines.back().height == 0) lines.back().height = lineHeight(size, run.bold);
                lines.emplace_back();
                continue;
            }
            // Words keep their trailing space, so measuring them one by one adds up to the line.
            std::size_t begin = 0;
            while (begin < run.text.size()) {
                std::size_t end = run.text.find(' ', begin);
                // "ab cd" is split into "ab " and "cd": the space stays with the word before it.
                end = end == std::string::npos ? run.text.size() : end + 1;
                const std::string word = run.text.substr(begin, end - begin);
                begin = end;
                const int width = TextWidth(word, size, run.bold, run.italic);
                Line* line = &lines.back();
                // The check for a non-empty line places a word wider than the whole line on a line
                // of its own, uncut, without leaving an empty line ahead of it. The half pixel
                // allows for rounding.
                if (line->width > 0 && line->width + static_cast<float>(width) > maxWidth + 0.5f) {
                    lines.emplace_back();
                    line = &lines.back();
                }
                // Consecutive words of one style become one piece (one texture).
                if (!line->pieces.empty() && line->pieces.back().size == size && line->pieces.back().bold == run.bold &&
                    line->pieces.back().italic == run.italic && line->pieces.back().color == run.color) {
                    line->pieces.back().text += word;
                    // The joined text is measured again as a whole, because kerning can make it
                    // differ from the sum of its words, and it will be drawn as a single texture.
                    line->pieces.back().width = TextWidth(line->pieces.back().text, size, run.bold, run.italic);
                } else {
                    line->pieces.push_back({word, run.color, size, run.bold, run.italic, line->width, width});
                }
                line->width = line->pieces.back().x + static_cast<float>(line->pieces.back().width);
                line->height = std::max(line->height, lineHeight(size, run.bold));
            }
        }
        return lines;
    }

    void DrawText(const Text& label, const Quad& q, float groupAlpha) {
        if (label.text.empty()) return;
        const RectTransform* rect = label.rectTransform();
        const Rect local = rect->rect();
        // The rectangle's own axes in pixels: right along its width, down along its height.
        const SDL_FPoint right{q.lowerRight.x - q.lowerLeft.x, q.lowerRight.y - q.lowerLeft.y};
        const SDL_FPoint down{q.lowerLeft.x - q.upperLeft.x, q.lowerLeft.y - q.upperLeft.y};
        const float width = std::hypot(right.x, right.y), height = std::hypot(down.x, down.y);
        if (!(width > 0) || !(height > 0) || !(local.height > 0)) return;
        const float pixelsPerUnit = height / local.height;
        const SDL_FPoint ux{right.x / width, right.y / width}, uy{down.x / height, down.y / height};
        const double angle = std::atan2(ux.y, ux.x) * Mathf::Rad2Deg;

        const std::vector<TextRun> runs =
            ParseRichText(label.text, label.color, static_cast<float>(label.fontSize), label.supportRichText);
        if (runs.empty() || !Font(12, false)) return;
        const std::vector<Line> lines = LayOut(runs, pixelsPerUnit, width, label.lineSpacing);
        float total = 0;
        for (const Line& l : lines) total += l.height;
        const int column = static_cast<int>(label.alignment) % 3, row = static_cast<int>(label.alignment) / 3;
        const float top = row == 0 ? 0 : row == 1 ? (height - total) / 2 : height - total;

        // A text that moves its mesh is drawn in narrow strips, each corner moved through it.
        const bool bends = label.HasMeshModifier() && local.width > 0;
        const float unitsX = bends ? width / local.width : 1;  // pixels per unit across the rectangle
        float preferred = 0;
        for (const Line& l : lines) preferred = std::max(preferred, l.width / unitsX);
        auto drawBent = [&](TextTexture& t, float x0, float y0, const Color& c, float alpha) {
            constexpr int STRIP_PIXELS = 6;
            const int strips = std::max(1, t.width / STRIP_PIXELS);
            std::vector<Vector3> corners;
            for (int s = 0; s <= strips; ++s) {
                const float px = x0 + static_cast<float>(t.width) * static_cast<float>(s) / static_cast<float>(strips);
                for (float py : {y0, y0 + static_cast<float>(t.height)})
                    corners.push_back({local.x + px / unitsX, local.yMax() - py / pixelsPerUnit, 0});
            }
            label.ModifyMesh(corners, preferred);
            std::vector<SDL_Vertex> vertices;
            const SDL_Color tint{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(alpha)};
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const float px = (corners[i].x - local.x) * unitsX, py = (local.yMax() - corners[i].y) * pixelsPerUnit;
                const float u = static_cast<float>(i / 2) / static_cast<float>(strips);
                vertices.push_back({{q.upperLeft.x + ux.x * px + uy.x * py, q.upperLeft.y + ux.y * px + uy.y * py},
                                    tint,
                                    {u, i % 2 == 0 ? 0.0f : 1.0f}});
            }
            std::vector<int> indices;
            for (int s = 0; s < strips; ++s) {
                const int a = s * 2;
                for (int i : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) indices.push_back(i);
            }
            SDL_SetTextureColorMod(t.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(t.texture, 255);
            SDL_RenderGeometry(target, t.texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
        };

        auto drawAll = [&](float dx, float dy, const Color* only) {
            float y = top;
            for (const Line& line : lines) {
                const float left = column == 0 ? 0 : column == 1 ? (width - line.width) / 2 : width - line.width;
                for (const Piece& p : line.pieces) {
                    TextTexture* t = TextPiece(p.text, p.size, p.bold, p.italic);
                    if (!t) continue;
                    const Color c = only ? *only : p.color;
                    const float alpha = c.a * groupAlpha;
                    if (alpha <= 0) continue;
                    if (bends) {
                        drawBent(*t, left + p.x + dx, y + (line.height - static_cast<float>(t->height)) / 2 + dy, c, alpha);
                        continue;
                    }
                    // Centre of the piece in rectangle pixels, then placed along the rectangle's axes.
                    const float cx = left + p.x + static_cast<float>(t->width) / 2 + dx;
                    const float cy = y + (line.height - static_cast<float>(t->height)) / 2 + static_cast<float>(t->height) / 2 + dy;
                    const SDL_FPoint centre{q.upperLeft.x + ux.x * cx + uy.x * cy, q.upperLeft.y + ux.y * cx + uy.y * cy};
                    const SDL_FRect dst{centre.x - static_cast<float>(t->width) / 2, centre.y - static_cast<float>(t->height) / 2,
                                        static_cast<float>(t->width), static_cast<float>(t->height)};
                    const SDL_Color tint{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(alpha)};
                    if (angle == 0 && t->pixels && CopyDirect(t->pixels, SDL_Rect{0, 0, t->width, t->height}, dst, tint, true)) continue;
                    SDL_SetTextureColorMod(t->texture, tint.r, tint.g, tint.b);
                    SDL_SetTextureAlphaMod(t->texture, tint.a);
                    SDL_RenderCopyExF(target, t->texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
                }
                y += line.height;
            }
        };
        for (const Shadow* effect : label.gameObject().GetComponents<Shadow>()) {
            if (!effect->enabled()) continue;
            Color c = effect->effectColor;
            if (effect->useGraphicAlpha) c.a *= label.color.a;
            const float dx = effect->effectDistance.x * pixelsPerUnit, dy = -effect->effectDistance.y * pixelsPerUnit;
            if (dynamic_cast<const Outline*>(effect)) {
                for (float sx : {-1.0f, 1.0f})
                    for (float sy : {-1.0f, 1.0f}) drawAll(dx * sx, dy * sy, &c);
            } else {
                drawAll(dx, dy, &c);
            }
        }
        drawAll(0, 0, nullptr);
    }

    // ---- canvases

    struct CanvasEntry {
        const Canvas* canvas;
        // The outermost canvas, whose render mode decides how the corners are projected, even for
        // a nested canvas that sorts separately.
        const Canvas* root;
        int rank;   // world 0, camera 1, overlay 2: higher on top
        int order;  // sorting order
    };

    void CollectCanvases(const SceneObject& object, const Canvas* root, std::vector<CanvasEntry>& out) {
        if (!object.activeInHierarchy()) return;
        if (const Canvas* c = object.GetComponent<Canvas>()) {
            if (!c->enabled()) return;  // a switched-off canvas hides everything on it
            // A nested canvas without its own sorting gets no entry; it is drawn as part of the
            // tree of the canvas around it.
            if (!root || c->overrideSorting) {
                const Canvas* r = root ? root : c;
                const int rank = r->renderMode == RenderMode::WorldSpace ? 0 : r->renderMode == RenderMode::ScreenSpaceCamera ? 1 : 2;
                out.push_back({c, r, rank, c->sortingOrder});
            }
            // Set after the entry is made, and just for the outermost canvas, so deeper ones keep
            // pointing to it.
            if (!root) root = c;
        }
        for (const Transform* child : object.transform().children()) CollectCanvases(child->gameObject(), root, out);
    }

    void DrawTree(const SceneObject& object, const CanvasEntry& entry, float alpha, const Camera* camera, const PixelRect& viewport) {
        if (!object.activeInHierarchy()) return;
        if (const Canvas* c = object.GetComponent<Canvas>(); c && c != entry.canvas && (!c->enabled() || c->overrideSorting)) return;
        if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->enabled())
            alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
        if (alpha <= 0) return;
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            for (const Graphic* g : object.GetComponents<Graphic>()) {
                if (!g->enabled()) continue;
                Quad q;
                if (!Corners(*rect, *entry.root, camera, viewport, q)) break;
                Color color = g->color;
                color.a *= alpha;
                if (const auto* text = dynamic_cast<const Text*>(g)) {
                    DrawText(*text, q, alpha);
                } else if (const auto* image = dynamic_cast<const Image*>(g)) {
                    if (image->sprite.empty() || !DrawPicture(q, color, image->sprite, image, nullptr, image))
                        DrawGraphicRect(q, color, image->type == Image::Type::Filled ? image : nullptr);
                } else if (const auto* raw = dynamic_cast<const RawImage*>(g)) {
                    if (raw->texture.empty() || !DrawPicture(q, color, raw->texture, nullptr, &raw->uvRect, raw))
                        DrawGraphicRect(q, color, nullptr);
                } else {
                    DrawGraphicRect(q, color, nullptr);
                }
            }
        }
        for (const Transform* child : object.transform().children()) DrawTree(child->gameObject(), entry, alpha, camera, viewport);
    }

    void DrawUI(const Camera* camera, PixelRect viewport, bool screenUI) {
        ++frame;
        SetViewport(viewport);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        if (viewport.width <= 0 || viewport.height <= 0) return;
        const bool haveView = camera && view.Set(*camera, viewport);
        std::vector<CanvasEntry> entries;
        for (const SceneObject* root : AllRootObjects()) CollectCanvases(*root, nullptr, entries);
        std::stable_sort(entries.begin(), entries.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
            return std::tie(a.rank, a.order) < std::tie(b.rank, b.order);
        });
        for (const CanvasEntry& e : entries) {
            if (!screenUI && e.root->renderMode != RenderMode::WorldSpace) continue;
            // Groups above the canvas; DrawTree applies the canvas's own and those below.
            const Transform* parent = e.canvas->transform().parent();
            const float alpha = parent ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f;
            DrawTree(e.canvas->gameObject(), e, alpha, haveView ? camera : nullptr, viewport);
        }
        // Pictures at sizes no longer drawn (an element that grew or shrank).
        for (auto it = pictures.begin(); it != pictures.end();) {
            if (frame - it->second.lastUsed > TEXT_CACHE_FRAMES) {
                if (it->second.texture) {
                    opaquePictures.erase(it->second.texture);
                    pictureSurfaces.erase(it->second.texture);
                    SDL_DestroyTexture(it->second.texture);
                }
                if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
                it = pictures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = widths.begin(); it != widths.end();) {
            if (frame - it->second.lastUsed > TEXT_CACHE_FRAMES) it = widths.erase(it);
            else ++it;
        }
        // Text textures of labels no longer shown.
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > TEXT_CACHE_FRAMES) {
                SDL_DestroyTexture(it->second.texture);
                if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }
};

const std::string& SceneRenderer::fontPath() { return FontSetting(); }
void SceneRenderer::SetFontPath(const std::string& path) { FontSetting() = path.empty() ? DEFAULT_FONT : path; }
void SceneRenderer::SetBackgroundAware(const std::string& shader, bool aware) {
    if (aware) BackgroundShaders().insert(shader);
    else BackgroundShaders().erase(shader);
}
void SceneRenderer::RegisterShader(const std::string& name, ShaderFunction shader, bool byHeight) {
    if (shader) Shaders()[name] = {std::move(shader), byHeight};
    else Shaders().erase(name);
}

SceneRenderer::SceneRenderer(SDL_Renderer* target, SDL_Surface* surface) : impl_(std::make_unique<Impl>(target, surface)) {}
SceneRenderer::~SceneRenderer() = default;

// Fonts are opened on first use, so this stays false until a text has been attempted.
bool SceneRenderer::fontMissing() const { return impl_->fontFailed; }

void SceneRenderer::DrawScene(const Camera& camera, PixelRect viewport, bool clear) {
    // Holds the triangles of this pass alone; DrawFrame adds the passes up.
    lastTriangles_ = impl_->DrawScene(camera, viewport, clear);
}

void SceneRenderer::DrawUI(const Camera* camera, PixelRect viewport, bool screenUI) {
    impl_->DrawUI(camera, viewport, screenUI);
}

void SceneRenderer::DrawFrame(const Camera* camera, const Camera* overlayCamera, PixelRect viewport, bool screenUI) {
    if (camera) {
        DrawScene(*camera, viewport, true);
    } else {
        SDL_Rect rect{viewport.x, viewport.y, viewport.width, viewport.height};
        SDL_RenderSetViewport(impl_->target, &rect);
        SDL_SetRenderDrawBlendMode(impl_->target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(impl_->target, 0, 0, 0, 255);
        SDL_RenderFillRect(impl_->target, nullptr);
        lastTriangles_ = 0;
    }
    if (overlayCamera) {
        const std::size_t first = lastTriangles_;
        DrawScene(*overlayCamera, viewport, false);
        lastTriangles_ += first;
    }
    DrawUI(camera, viewport, screenUI);
}

}  // namespace engine
