// The renderer drawn off-screen: small fixture scenes rendered to pictures and read back.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Particles.h"
#include "platform/Pictures.h"
#include "platform/PrimitiveMeshes.h"
#include "platform/Rendering.h"
#include "platform/RichText.h"
#include "platform/SceneRenderer.h"
#include "platform/ScreenCapture.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Pixel = std::array<uint8_t, 3>;

// Pictures are 54 x 96, the screen's 9:16, so the UI maps onto them without stretching.
constexpr int W = 54, H = 96;
// Pure blue, with no red or green, so most of what the tests draw shows up in those two channels.
const Color CLEAR{0, 0, 1, 1};

// Gives a test a camera and the means to fill a scene: Shape adds a mesh with a material of its
// own, Rectangle adds an element to one shared canvas, and Picture renders both to an image whose
// pixels the test reads.
class SceneRendererTest : public testsupport::EngineFixture {
protected:
    // The base fixture is set up first, since Make belongs to it. The camera is left where it was
    // made, and the tests place their shapes along +Z in front of it.
    void SetUp() override {
        EngineFixture::SetUp();
        SceneObject* object = Make("Camera");
        camera = object->AddComponent<Camera>();
        // The angle spans the picture's height: at distance d it shows 2 * d * tan(30) = 1.155 * d
        // units. At distance 5 that is 5.77 units over 96 rows, about 17 pixels a unit.
        camera->fieldOfView = 60;
        camera->backgroundColor = CLEAR;
    }
    void TearDown() override {
        // The font path is static and outlives the test, so the path set by the missing-font test
        // has to be undone before the next one runs.
        SceneRenderer::SetFontPath("");
        EngineFixture::TearDown();
    }

    // The object is named after its mesh. The tests leave queue at 2000 for opaque shapes and pass
    // 3000, together with an alpha below 1, for those that blend.
    MeshRenderer* Shape(const std::string& mesh, Vector3 position, Color color, Vector3 size = {1, 1, 1}, int queue = 2000) {
        SceneObject* object = Make(mesh);
        object->transform().SetPosition(position);
        auto* filter = object->AddComponent<MeshFilter>();
        filter->mesh = mesh;
        filter->size = size;
        auto* renderer = object->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>("m");
        material->SetColor(color);
        material->renderQueue = queue;
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    // A screen-space canvas covering the screen, and a rectangle on it in screen fractions.
    RectTransform* Rectangle(Vector2 anchorMin, Vector2 anchorMax) {
        // Made by the first call in a test and reused by later ones, so their elements are
        // siblings, and a later one is drawn over an earlier one.
        if (!canvas) {
            SceneObject* c = Make("Canvas");
            c->AddComponent<RectTransform>();
            canvas = c->AddComponent<Canvas>();
        }
        SceneObject* object = Make("Element", &canvas->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        // With no extra size and no offset the rectangle is exactly the area between its anchors.
        // Anchor y counts from the bottom, while picture rows count from the top.
        rect->sizeDelta = {0, 0};
        rect->SetAnchoredPosition({0, 0});
        return rect;
    }

    CapturedImage Picture(const Camera* cam = nullptr) {
        // The tests change the UI without running a frame, so the canvases have to be brought up
        // to date before the render reads them.
        Canvas::ForceUpdateCanvases();
        std::string error;
        auto image = capture.Render(W, H, cam ? cam : camera, nullptr, &error);
        EXPECT_TRUE(image) << error;
        // A failed render has been reported by the check above; the empty image only lets the
        // helper return a value.
        return image ? *image : CapturedImage{};
    }

    // Allows each channel its own difference of up to 12 steps by default. The bytes are widened
    // to int before the subtraction, so a negative difference does not wrap.
    static bool Near(Pixel p, Pixel want, int tolerance = 12) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i] - want[i]) > tolerance) return false;
        return true;
    }

    Camera* camera = nullptr;
    // Null until Rectangle is first called.
    Canvas* canvas = nullptr;
    // Kept for the whole test, so what it remembers from one picture can affect the next. Tests
    // that need a renderer without a past make a ScreenCapture of their own.
    ScreenCapture capture;
};

const Pixel BLUE{0, 0, 255};

TEST_F(SceneRendererTest, ACubeInFrontOfTheCameraIsItsColourAtItsCentreAndTheClearColourElsewhere) {
    Shape("Cube", {0, 0, 5}, Color::red());
    const CapturedImage image = Picture();
    const Pixel centre = image.At(W / 2, H / 2);
    // Lighting decides how bright the red gets, so only a lower bound is checked, while green and
    // blue must stay near zero.
    EXPECT_GT(centre[0], 150);  // lit red
    EXPECT_LT(centre[1], 20);
    EXPECT_LT(centre[2], 20);
    EXPECT_EQ(image.At(0, 0), BLUE);
    EXPECT_EQ(image.At(W - 1, H - 1), BLUE);
}

TEST_F(SceneRendererTest, TheNearerObjectCoversTheFartherWhicheverWasMadeFirst) {
    // Both orders must give the same picture; otherwise drawing order and not depth would decide.
    // The cube's front face is at 4.5, behind the whole sphere, so the two do not cross.
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near made first" : "far made first");
        MeshRenderer* a = nullptr;
        MeshRenderer* b = nullptr;
        if (nearFirst) {
            a = Shape("Sphere", {0, 0, 3}, Color::green());
            b = Shape("Cube", {0, 0, 6}, Color::red(), {3, 3, 3});
        } else {
            b = Shape("Cube", {0, 0, 6}, Color::red(), {3, 3, 3});
            a = Shape("Sphere", {0, 0, 3}, Color::green());
        }
        const CapturedImage image = Picture();
        const Pixel centre = image.At(W / 2, H / 2);
        EXPECT_GT(centre[1], 120);
        EXPECT_LT(centre[0], 20);
        Destroy(&a->gameObject());
        Destroy(&b->gameObject());
        // The destroyed pair has to be gone before the next round, or its shapes would still stand
        // in that round's picture.
        Tick();
    }
}

TEST_F(SceneRendererTest, TransparentMaterialsBlendOverWhatLiesBehind) {
    Shape("Quad", {0, 0, 4}, {1, 1, 1, 0.5f}, {4, 4, 1}, 3000);
    const Pixel centre = Picture().At(W / 2, H / 2);
    // Half of white over blue adds red but keeps blue high. The range is wide because lighting
    // changes the white before it is mixed.
    EXPECT_GT(centre[0], 60);   // half white over blue
    EXPECT_LT(centre[0], 200);
    EXPECT_GT(centre[2], 200);
}

TEST_F(SceneRendererTest, AnOpaqueShapeInFrontHidesATransparentOneBehindIt) {
    // Seen from above: a glassy block under an opaque floor stays hidden by the floor.
    camera->transform().SetPosition({0, 5, 0});
    // A pitch of 90 turns the view from forward to straight down, so the floor at height 0 is
    // nearer than the block at -1.
    camera->transform().SetEulerAngles({90, 0, 0});
    Shape("Cube", {0, -1, 0}, {1, 1, 1, 0.5f}, {1, 1, 1}, 3000);
    Shape("Cube", {0, 0, 0}, Color::green(), {4, 0.2f, 4});
    const Pixel centre = Picture().At(W / 2, H / 2);
    // Exactly zero: any trace of the white block blended over the floor would leave some red here.
    EXPECT_EQ(centre[0], 0);
    EXPECT_GT(centre[1], 100);
}

TEST_F(SceneRendererTest, ShapesThatReachBehindTheCameraAreClippedAtTheNearPlane) {
    // A floor under the camera that runs from behind it to far ahead.
    camera->transform().SetEulerAngles({20, 0, 0});
    // The floor runs from z = -20 to 20, one unit below the camera. With the view tipped down by
    // 20 and 30 degrees to either side, the bottom edge looks 50 degrees down and meets the floor
    // under a unit ahead, while the top edge looks 10 degrees above the horizon. Corners behind
    // the camera cannot be projected, so the triangles must be cut first.
    Shape("Plane", {0, -1, 0}, Color::green(), {40, 1, 40});
    const CapturedImage image = Picture();
    EXPECT_GT(image.At(W / 2, H - 1)[1], 100);  // the floor fills the bottom edge
    EXPECT_EQ(image.At(W / 2, 0), BLUE);          // sky above the horizon
}

TEST_F(SceneRendererTest, BadPosesAndCamerasAreSkippedNotDrawnOrCrashed) {
    Shape("Cube", {0, 0, 5}, Color::red());
    // Green and nearer than the red cube, like the flat cube below, so either of them would show
    // at the centre if it were drawn.
    MeshRenderer* broken = Shape("Sphere", {0, 0, 4}, Color::green());
    broken->transform().SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 4});
    Shape("Cube", {0, 0, 4.5f}, Color::green(), {0, 0, 0});  // every triangle degenerate
    EXPECT_GT(Picture().At(W / 2, H / 2)[0], 150);             // the good cube is still drawn

    camera->fieldOfView = 0;
    const CapturedImage blank = Picture();
    EXPECT_EQ(blank.At(W / 2, H / 2), BLUE);  // nothing projected, just cleared

    camera->fieldOfView = 60;
    // A bad rotation must leave a cleared picture as well. The angle is set back to 60 first, so
    // that the rotation alone is the cause.
    camera->transform().SetRotation({std::numeric_limits<float>::quiet_NaN(), 0, 0, 1});
    EXPECT_EQ(Picture().At(W / 2, H / 2), BLUE);
}

TEST_F(SceneRendererTest, AUiImageCoversTheSceneInItsRectangleWithItsColourAndAlpha) {
    // Ten units wide at distance 5, so the cube fills the view and the open half shows the same
    // red that lies behind the image.
    Shape("Cube", {0, 0, 5}, Color::red(), {10, 10, 1});
    auto* image = Rectangle({0, 0}, {0.5f, 1})->gameObject().AddComponent<Image>();
    image->color = {0, 1, 0, 0.5f};
    const CapturedImage picture = Picture();
    const Pixel covered = picture.At(W / 4, H / 2), open = picture.At(3 * W / 4, H / 2);
    EXPECT_NEAR(covered[1], 128, 12);              // half green
    // Compared with the uncovered half instead of a fixed number, as the lighting sets how bright
    // the red is: half alpha must leave half of it.
    EXPECT_NEAR(covered[0], open[0] / 2.0, 12);    // over half of the red behind it
    EXPECT_EQ(open[1], 0);
}

TEST_F(SceneRendererTest, CanvasGroupAlphaAndInactiveObjectsReachTheUi) {
    auto* rect = Rectangle({0, 0}, {1, 1});
    rect->gameObject().AddComponent<Image>()->color = Color::white();
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    // The white image at half alpha over blue: red and green become about 128, and blue stays at
    // 255.
    EXPECT_TRUE(Near(Picture().At(W / 2, H / 2), {128, 128, 255}));
    group->SetAlpha(1);
    canvas->SetEnabled(false);
    EXPECT_EQ(Picture().At(W / 2, H / 2), BLUE);
    // Switched on again before the object goes inactive, so that each blank picture has a single
    // cause.
    canvas->SetEnabled(true);
    rect->gameObject().SetActive(false);
    EXPECT_EQ(Picture().At(W / 2, H / 2), BLUE);
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // Both points count y from the bottom, like anchors.
    Vector2 filled;  // fractions of the image: a point that must be covered
    Vector2 open;    // and one that must not
};

TEST_F(SceneRendererTest, FilledImagesCoverTheirFillAmountFromTheirOrigin) {
    using M = Image::FillMethod;
    // A clockwise half from the bottom goes by way of the left to the top and so covers the left
    // half. A clockwise quarter from the top covers the upper right, so (0.8, 0.8) is filled and
    // (0.2, 0.2) open. The quarter circle turns about the lower left corner from the left edge
    // down, and half of it reaches the diagonal: (0.4, 0.8) lies above that, (0.8, 0.3) below.
    const FillCase cases[] = {
        {"horizontal from the left", M::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"horizontal from the right", M::Horizontal, 1, true, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {"vertical from the bottom", M::Vertical, 0, true, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {"radial from the bottom, clockwise", M::Radial360, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {"radial from the bottom, anticlockwise", M::Radial360, 0, false, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        {"radial from the top, a quarter", M::Radial360, 2, true, 0.25f, {0.8f, 0.8f}, {0.2f, 0.2f}},
        {"half circle from the bottom", M::Radial180, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.8f}},
        {"quarter from the lower left", M::Radial90, 0, true, 0.5f, {0.4f, 0.8f}, {0.8f, 0.3f}},
        {"nothing at zero", M::Horizontal, 0, true, 0, {0.5f, 0.5f}, {0.5f, 0.5f}},
    };
    // One image serves all cases, so every setting that differs between them is written anew in
    // the loop.
    auto* image = Rectangle({0, 0}, {1, 1})->gameObject().AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->color = Color::white();
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        const CapturedImage picture = Picture();
        // Turns a fraction counted from the bottom into a row counted from the top: y = 0.25
        // becomes row 0.75 * 96 = 72.
        auto at = [&](Vector2 f) { return picture.At(static_cast<int>(f.x * W), static_cast<int>((1 - f.y) * H)); };
        // At zero nothing is filled, so that case has no covered point and only its open one is
        // checked.
        if (c.amount > 0) {
            EXPECT_EQ(at(c.filled), (Pixel{255, 255, 255}));
        }
        EXPECT_EQ(at(c.open), BLUE);
    }
}

TEST_F(SceneRendererTest, ATextPutsDarkPixelsInsideItsRectangleOnly) {
    auto* background = Rectangle({0, 0}, {1, 1});
    background->gameObject().AddComponent<Image>()->color = Color::white();
    auto* label = Rectangle({0.1f, 0.4f}, {0.9f, 0.6f})->gameObject().AddComponent<Text>();
    label->text = "HELLO";
    label->fontSize = 250;
    label->color = Color::black();
    label->alignment = TextAnchor::MiddleCenter;
    const CapturedImage picture = Picture();
    int inside = 0, outside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool dark = picture.At(x, y)[0] < 128;
            // The label's rectangle in whole pixels: columns 5 to 47 and rows 38 to 56. It is
            // centred in height, so rows counted from the top or the bottom give the same band.
            const bool in = x >= W / 10 && x < W * 9 / 10 && y >= H * 4 / 10 && y < H * 6 / 10;
            (in ? inside : outside) += dark ? 1 : 0;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(SceneRendererTest, AMissingFontLogsOneErrorAndTheRestIsStillDrawn) {
    SceneRenderer::SetFontPath("/no/such/font.ttf");
    ScreenCapture fresh;  // renderers pick the font up when made
    auto* rect = Rectangle({0, 0}, {1, 1});
    rect->gameObject().AddComponent<Image>()->color = Color::green();
    auto* label = Rectangle({0, 0}, {1, 1})->gameObject().AddComponent<Text>();
    label->text = "missing";
    label->fontSize = 100;
    // The render below goes past Picture, so the canvases are brought up to date here.
    Canvas::ForceUpdateCanvases();
    // The second round must draw just as well and must not log the error again.
    for (int i = 0; i < 2; ++i) {
        auto picture = fresh.Render(W, H, camera, nullptr);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->At(W / 2, H / 2), (Pixel{0, 255, 0}));
    }
    int errors = 0;
    // Only errors that name the font's path are counted, so others would not disturb the result.
    for (const std::string& line : log->Texts(LogLevel::Error))
        if (line.find("/no/such/font.ttf") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
}

TEST_F(SceneRendererTest, ZeroSizeRectanglesAndPicturesAreRefused) {
    // Both anchors are the same point and the helper adds no size, so the rectangle is zero by
    // zero.
    Rectangle({0.5f, 0.5f}, {0.5f, 0.5f})->gameObject().AddComponent<Image>();  // no area
    EXPECT_EQ(Picture().At(W / 2, H / 2), BLUE);
    std::string error;
    EXPECT_FALSE(capture.Render(0, 10, camera, nullptr, &error));
    EXPECT_NE(error.find("out of range"), std::string::npos);
    // One past the largest side allowed; the other side is fine, so each side has to be checked
    // for itself.
    EXPECT_FALSE(capture.Render(10, ScreenCapture::MAX_SIZE + 1, camera, nullptr));
}

TEST_F(SceneRendererTest, AnAdditionalCameraDrawsOverTheFirstWithoutClearing) {
    Shape("Cube", {0, 0, 5}, Color::red());
    SceneObject* second = Make("Second");
    // Far to the side of the first camera, so each camera sees only its own shape and the result
    // shows how the two views are laid over each other.
    second->transform().SetPosition({100, 0, 0});
    auto* overlay = second->AddComponent<Camera>();
    Shape("Sphere", {100, 0, 3}, Color::green(), {0.2f, 0.2f, 0.2f});
    Canvas::ForceUpdateCanvases();
    auto picture = capture.Render(W, H, camera, overlay);
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->At(W / 2, H / 2)[1], 100);   // the second camera's sphere on top
    // The sphere has a radius of 0.1 at distance 3, about 3 pixels; the cube reaches about 9
    // pixels from the centre. Six pixels up is therefore past the sphere and still on the cube.
    EXPECT_GT(picture->At(W / 2, H / 2 - 6)[0], 100);  // the first camera's cube around it
    EXPECT_EQ(picture->At(0, 0), BLUE);
}

TEST_F(SceneRendererTest, PlayingParticlesAndSpritesAreDrawn) {
    SceneObject* sprite = Make("Sprite");
    sprite->transform().SetPosition({0, 0, 3});
    auto* s = sprite->AddComponent<SpriteRenderer>();
    s->sprite = "dot";
    s->color = Color::green();
    EXPECT_GT(Picture().At(W / 2, H / 2)[1], 200);
    s->sprite = "";  // no sprite: nothing drawn
    EXPECT_EQ(Picture().At(W / 2, H / 2), BLUE);

    SceneObject* effect = Make("Effect");
    effect->transform().SetPosition({0, 0, 2});
    auto* particles = effect->AddComponent<ParticleSystem>();
    particles->startColor = MinMaxGradient(Color::red());
    particles->Play();
    // Counts the strongly red pixels of a new picture. No frame runs between Play, Stop and the
    // counts, so particles must appear and vanish at once.
    auto count = [&] {
        const CapturedImage picture = Picture();
        int red = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) red += picture.At(x, y)[0] > 128 ? 1 : 0;
        return red;
    };
    EXPECT_GT(count(), 0);
    particles->Stop();
    EXPECT_EQ(count(), 0);
}

// Captures soften stair steps: a pixel whose neighbours differ from it in brightness by more than
// a sixteenth is mixed half with the four of them, on every row from the first to the last; a
// smaller step and flat colour stay as drawn.
TEST_F(SceneRendererTest, CapturesSoftenStrongEdgesOnlyAndOnEveryRow) {
    struct Case {
        float level;  // of the left half's grey, over the clear colour's blue (brightness 255 of 1020)
        // The half ends between columns 26 and 27: edge is the last grey pixel, outside the first
        // blue one, and the other two are their neighbours further away.
        int inside, edge, outside, beyond;  // red at x = 25, 26, 27 and 28
    };
    // A sixteenth of 1020 is 63.75. White differs from the blue by far more, so column 26 becomes
    // (4 * 255 + 3 * 255 + 4) / 8 = 223 and column 27 (255 + 4) / 8 = 32. Grey 64 has a brightness
    // of 4 * 64 = 256 against 255, so nothing is mixed. Column 28 stays 0 beside the softened 27:
    // the mix must read the pixels as drawn, not as already softened.
    const Case cases[] = {
        {1.0f, 255, (4 * 255 + 3 * 255 + 4) / 8, (255 + 4) / 8, 0},  // 223 and 32
        {64 / 255.0f, 64, 64, 0, 0},                                   // as bright as the blue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto* image = Rectangle({0, 0}, {0.5f, 1})->gameObject().AddComponent<Image>();
        image->color = {c.level, c.level, c.level, 1};
        const CapturedImage picture = Picture();
        // The first and last rows lack a neighbour above or below, yet must give the same values
        // as the middle one, so a missing neighbour must not count as black.
        for (int y : {0, H / 2, H - 1}) {
            SCOPED_TRACE(y);
            EXPECT_EQ(picture.At(0, y)[0], c.inside);
            EXPECT_EQ(picture.At(25, y)[0], c.inside);
            EXPECT_EQ(picture.At(26, y)[0], c.edge);
            EXPECT_EQ(picture.At(27, y)[0], c.outside);
            EXPECT_EQ(picture.At(28, y)[0], c.beyond);
            EXPECT_EQ(picture.At(W - 1, y)[0], 0);
        }
        // Hidden so that the next case's image lies over the clear colour and not over this one.
        image->gameObject().SetActive(false);
    }
}

TEST_F(SceneRendererTest, CaptureWritesAPngThatDecodesToTheAskedSize) {
    Shape("Cube", {0, 0, 5}, Color::red());
    TempFolder folder;
    const std::string path = folder / "shot.png";
    ASSERT_TRUE(capture.WritePng(path, 40, 30, camera, nullptr));
    SDL_Surface* decoded = IMG_Load(path.c_str());
    ASSERT_NE(decoded, nullptr) << IMG_GetError();
    EXPECT_EQ(decoded->w, 40);
    EXPECT_EQ(decoded->h, 30);
    // The file holds exactly the picture's pixels, and the same scene gives the same bytes.
    auto picture = capture.Render(40, 30, camera, nullptr);
    ASSERT_TRUE(picture);
    // Brings the decoded picture to three bytes a pixel in the order red, green, blue, whatever
    // layout the loader chose, so it can be compared with At.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB24, 0);
    ASSERT_NE(rgb, nullptr);
    int differing = 0, softened = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Rows are stepped by pitch, which may be larger than 40 * 3 bytes when SDL pads them.
            const auto* p = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
            const auto want = picture->At(x, y);
            differing += p[0] != want[0] || p[1] != want[1] || p[2] != want[2];
            softened += want[0] > 0 && want[0] < 255;  // the cube's edge mixed with what is around it
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(softened, 0);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(decoded);
    ASSERT_TRUE(capture.WritePng(folder / "again.png", 40, 30, camera, nullptr));
    // Compares the files byte by byte, so nothing that changes from run to run, such as a time,
    // may enter the PNG.
    EXPECT_EQ(File::ReadAllText(path), File::ReadAllText(folder / "again.png"));
    const auto bytes = capture.RenderPng(40, 30, camera, nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, File::ReadAllText(path));  // the bytes the file holds, without a file
    // Encoding during the render and encoding a finished picture must give the same bytes; a
    // change to one way of compressing has to be made to the other too.
    EXPECT_EQ(*bytes, *ScreenCapture::EncodePng(*picture));  // deflated while softened, as afterwards

    // The folder does not exist and the writer does not create it; the failure comes back in the
    // result, with the path in its text.
    const FileResult refused = capture.WritePng(folder / "missing/sub/shot.png", 40, 30, camera, nullptr);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("missing/sub"), std::string::npos) << refused.error;
}

// ---------------------------------------------------------------- pictures

// A pictures folder of its own: "left" is white on its left half only, "frame" a white border
// with nothing inside it.
class PictureRendererTest : public SceneRendererTest {
protected:
    void SetUp() override {
        SceneRendererTest::SetUp();
        std::filesystem::create_directories(folder / "pictures");
        // The frame's line is 10 wide and centred on a rectangle from 5 to 95, so it covers 0 to
        // 10 on every side: a border of a tenth, flush with the picture's edge.
        ASSERT_TRUE(File::WriteAllText(folder / "pictures/test.svg",
                                       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <svg id="left" viewBox="0 0 100 100"><rect x="0" y="0" width="50" height="100" fill="#FFFFFF"/></svg>
  <svg id="frame" viewBox="0 0 100 100"><rect x="5" y="5" width="90" height="90" fill="none" stroke="#FFFFFF" stroke-width="10"/></svg>
</svg>)"));
        Application::SetDataPath(folder.path());
        // Reset comes after the new data path is set, so that pictures looked up from now on are
        // taken from this folder.
        Pictures::Reset();
    }
    void TearDown() override {
        // Data path and loaded pictures are static state, so both are put back, or the next test
        // would find this folder's pictures.
        Application::SetDataPath("");
        Pictures::Reset();
        SceneRendererTest::TearDown();
    }
    // A member, so the folder lives through TearDown and goes only when the fixture object is
    // destroyed.
    TempFolder folder;
};

TEST_F(PictureRendererTest, AnImageDrawsItsPictureTintedAndANameWithoutOneIsAPlainRectangleWarnedOnce) {
    auto* left = Rectangle({0, 0.5f}, {1, 1})->gameObject().AddComponent<Image>();
    left->sprite = "left";
    left->color = Color::green();
    auto* unknown = Rectangle({0, 0}, {1, 0.5f})->gameObject().AddComponent<Image>();
    unknown->sprite = "no_such_picture";
    unknown->color = Color::red();
    // Two pictures, so that a warning given anew with every frame would be counted twice.
    for (int i = 0; i < 2; ++i) {
        const CapturedImage picture = Picture();
        EXPECT_TRUE(Near(picture.At(W / 4, H / 4), {0, 255, 0}));       // the picture's white, tinted
        EXPECT_TRUE(Near(picture.At(3 * W / 4, H / 4), BLUE));          // its see-through half
        EXPECT_TRUE(Near(picture.At(3 * W / 4, 3 * H / 4), {255, 0, 0}));  // the rectangle of old
    }
    int warnings = 0;
    for (const std::string& line : log->Texts(LogLevel::Warning))
        if (line.find("\"no_such_picture\"") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(PictureRendererTest, ASlicedImageIsAFrameAroundWhatLiesUnderIt) {
    Shape("Cube", {0, 0, 5}, Color::red(), {10, 10, 1});
    auto* frame = Rectangle({0, 0}, {1, 1})->gameObject().AddComponent<Image>();
    frame->sprite = "frame";
    frame->type = Image::Type::Sliced;
    frame->color = Color::white();
    const CapturedImage picture = Picture();
    EXPECT_GT(picture.At(W / 2, H / 2)[0], 100);  // the red shows through the middle
    EXPECT_LT(picture.At(W / 2, H / 2)[1], 30);
    // The border keeps its width along the long side instead of stretching with it.
    EXPECT_TRUE(Near(picture.At(W / 2, 1), {255, 255, 255}, 40));
    EXPECT_TRUE(Near(picture.At(1, H / 2), {255, 255, 255}, 40));
    // Stretched with the height, a border of a tenth would take 9.6 of the 96 rows and cover row
    // 8. The cube must show there instead.
    EXPECT_GT(picture.At(W / 2, 8)[0], 100);
    EXPECT_LT(picture.At(W / 2, 8)[1], 30);
}

// An image drawn at one size frame after frame is made at exactly that size; a new image in its
// place (often at the freed one's address) must still be drawn as any image on its first frame,
// or pictures of the same run would depend on where the heap put things.
TEST_F(PictureRendererTest, ANewImageWhereAFreedOneStoodIsDrawnAsOnItsFirstFrame) {
    // Used twice with the same rectangle, so the second image differs from the first only in being
    // new.
    const auto frameAt = [&](Vector2 min, Vector2 max) {
        auto* image = Rectangle(min, max)->gameObject().AddComponent<Image>();
        image->sprite = "frame";
        image->color = Color::white();
        return image;
    };
    // Three of the edges fall clearly between pixels, such as 0.77 * 54 = 41.58, so a picture made
    // at its exact size and a scaled one can differ in their pixels.
    const Vector2 min{0.13f, 0.21f}, max{0.77f, 0.58f};
    Image* first = frameAt(min, max);
    Picture();
    Picture();  // steady: now made at its exact size
    Destroy(&first->gameObject());
    Tick();
    frameAt(min, max);
    // Drawn by the capture that also drew the first image, and so may still remember it.
    const CapturedImage again = Picture();
    ScreenCapture fresh;  // a renderer that never saw the first image
    Canvas::ForceUpdateCanvases();
    const auto reference = fresh.Render(W, H, camera, nullptr);
    ASSERT_TRUE(reference);
    // Every byte has to match; a tolerance would hide the small differences this test looks for.
    EXPECT_EQ(again.rgb, reference->rgb);
}

TEST_F(PictureRendererTest, ASpriteInTheSceneShowsItsPictureOnItsQuad) {
    SceneObject* object = Make("Sprite");
    object->transform().SetPosition({0, 0, 2});
    object->transform().SetLocalScale({2, 2, 1});
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->sprite = "left";
    sprite->color = Color::red();
    const CapturedImage picture = Picture();
    // At distance 2 a unit is about 41 pixels, so the quad reaches past both sides of the picture.
    // Six pixels to the right is thus the picture's see-through half and not the space beside the
    // quad.
    const int y = H / 2;
    // The quad is 2 units wide at 2 units of a 60 degree view: its halves lie either side of the centre.
    EXPECT_TRUE(Near(picture.At(W / 2 - 6, y), {255, 0, 0}, 30));
    EXPECT_TRUE(Near(picture.At(W / 2 + 6, y), BLUE));
}

TEST(Pictures, AFamilyFileSplitsIntoItsNamedDocumentsAndBrokenTextGivesWhatIsWhole) {
    // The second argument names the document when the text holds just one, as with "single" below;
    // here the nested documents go by their ids.
    const auto family = Pictures::Split(R"(<svg xmlns="http://www.w3.org/2000/svg">
        <svg id="a" viewBox="0 0 200 100"><circle r="1"/></svg><svg viewBox="0 0 1 1"></svg>
        <svg id="b"><rect/></svg><svg id="c" viewBox="0 0 5 5"><rect/>)", "file");
    // Fatal, as the lookups below need both entries.
    ASSERT_EQ(family.size(), 2u);  // the unnamed one and the unclosed one are left out
    EXPECT_EQ(family.at("a").width, 200);
    EXPECT_EQ(family.at("a").height, 100);
    EXPECT_NE(family.at("a").svg.find("<circle r=\"1\"/>"), std::string::npos);
    EXPECT_EQ(family.at("b").width, 100);  // no view box: the default square
    const auto single = Pictures::Split(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20"><rect/></svg>)", "single");
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single.at("single").height, 20);
    EXPECT_TRUE(Pictures::Split("not a picture", "x").empty());
    EXPECT_TRUE(Pictures::Split("<svg", "x").empty());
}

TEST(PrimitiveMeshes, EveryShapeIsClosedOrFlatAndUnknownNamesHaveNone) {
    for (const char* name : {"Cube", "Sphere", "Cylinder", "Capsule", "Cone", "Disc", "Plane", "Quad"}) {
        SCOPED_TRACE(name);
        const PrimitiveMesh* mesh = FindPrimitiveMesh(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh, FindPrimitiveMesh(name));  // built once
        // Positions are stored three to a triangle with no index list, so corners shared by
        // triangles are repeated.
        EXPECT_EQ(mesh->positions.size(), mesh->triangleCount() * 3);
        // Shapes fit a box of one unit around the origin, so the size given to a mesh filter is
        // its size in units. The small margin is for rounding.
        for (const Vector3& p : mesh->positions)
            for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::fabs(p[axis]), 0.5f + 1e-5f);
    }
    EXPECT_EQ(FindPrimitiveMesh("Teapot"), nullptr);
    EXPECT_GT(FindFineMesh("Cylinder")->triangleCount(), FindPrimitiveMesh("Cylinder")->triangleCount());
    // The sphere has no finer version: the same mesh is handed back, not a copy.
    EXPECT_EQ(FindFineMesh("Sphere"), FindPrimitiveMesh("Sphere"));
    EXPECT_EQ(FindFineMesh("Teapot"), nullptr);
}

struct RichCase {
    const char* text;
    // A run holds its text, colour, bold, italic and size, in that order.
    std::vector<TextRun> runs;
};

TEST(RichText, TagsSplitTheTextIntoStyledRunsAndUnknownTagsStayText) {
    const Color w = Color::white(), red{1, 0, 0, 1}, green{0, 128.0f / 255.0f, 0, 1};
    // Runs without a tag keep the base colour and the size 10. A line break becomes a run of its
    // own, an opening tag left unclosed still styles the rest, and a closing tag that matches
    // nothing stays in the text.
    const RichCase cases[] = {
        {"plain", {{"plain", w, false, false, 10}}},
        {"<color=red><b>bad</b></color> ok", {{"bad", red, true, false, 10}, {" ok", w, false, false, 10}}},
        {"a<color=#00800080>b</color>", {{"a", w, false, false, 10}, {"b", {0, green.g, 0, 128.0f / 255.0f}, false, false, 10}}},
        {"<size=20>big</size>\nsmall", {{"big", w, false, false, 20}, {"\n", w, false, false, 10}, {"small", w, false, false, 10}}},
        {"<unknown>x</b>", {{"<unknown>x</b>", w, false, false, 10}}},
        {"<color=nope>x", {{"<color=nope>x", w, false, false, 10}}},
        {"<i>open", {{"open", w, false, true, 10}}},
    };
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRichText(c.text, w, 10, true), c.runs);
    }
    // With the last argument false, tags are not read and the text comes back as one plain run.
    EXPECT_EQ(ParseRichText("<b>x</b>", w, 10, false), (std::vector<TextRun>{{"<b>x</b>", w, false, false, 10}}));
}

}  // namespace
