/*
 * Connects the game to an SDL window. In each frame PumpEvents passes the waiting events through
 * Handle into the WindowInput queue, which the engine reads as its input driver; FrameDelta then
 * gives the time step for the tick, and Present draws the result and sleeps until the next frame
 * is due. Drawing and mouse positions both go through Viewport, so a click lands on what is shown
 * under it even when the window has bars.
 */
#include "app/WindowFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "platform/Files.h"
#include "platform/Rendering.h"
#include "platform/SceneRenderer.h"
#include "platform/SdlCalls.h"
#include "platform/SoundDevice.h"
#include "platform/Time.h"

namespace app {

namespace {

// The three range cases add an offset to the first code of a run ('c' is A + 2), so they need the
// letters, digits and F keys to be consecutive in both SDL and KeyCode. A key without a match
// gives None, which Handle drops; its characters can still arrive as typed text.
engine::KeyCode ToKeyCode(SDL_Keycode key) {
    using engine::KeyCode;
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        default: return KeyCode::None;
    }
}

bool HaveDisplay() {
    // An explicit video driver (for example "offscreen") needs no display variables.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        // A variable set to an empty string counts as not set.
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(std::string& error) {
    if (!HaveDisplay()) {
        error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // From here on an early return destroys this object, and its destructor releases whatever has
    // been made so far and balances SDL_InitSubSystem. The returns above come before there is
    // anything to undo.
    std::unique_ptr<WindowFrontEnd> front(new WindowFrontEnd());
    front->window_ = SDL_CreateWindow("Pelmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DEFAULT_WIDTH, DEFAULT_HEIGHT,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!front->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // No waiting for the display's refresh: Present paces frames at the game's target rate itself.
    front->renderer_ = SDL_CreateRenderer(front->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!front->renderer_) front->renderer_ = SDL_CreateRenderer(front->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!front->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    front->scene_ = std::make_unique<engine::SceneRenderer>(front->renderer_);
    front->sound_ = engine::SoundDevice::Open();  // without a device the game runs silent
    front->input_ = std::make_shared<WindowInput>();
    // Installed only after the steps that can fail, so a failed Open leaves the engine's current
    // input driver alone.
    engine::Input::SetDriver(front->input_);
    SDL_StartTextInput();
    return front;
}

WindowFrontEnd::~WindowFrontEnd() {
    // Another driver may have been installed since; only this window's own is taken out.
    if (input_ && engine::Input::driver() == input_.get()) engine::Input::SetDriver(nullptr);
    sound_.reset();
    // The scene renderer was built on renderer_, so it goes first. Left to the automatic member
    // clean-up, it would be destroyed after SDL_DestroyRenderer.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowFrontEnd::Viewport(int& x, int& y, int& width, int& height) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The largest rectangle of the game's proportions that fits, centred; bars fill the rest.
    const double aspect = static_cast<double>(engine::Screen::width()) / engine::Screen::height();
    // Adding 0.5 rounds to the nearest pixel. With a 9:16 game, an output of 1000 x 960 gives 540
    // x 960 at x = 230, y = 0; an output of 540 x 1200 gives 540 x 960 at x = 0, y = 120.
    width = std::min(w, static_cast<int>(h * aspect + 0.5));
    height = std::min(h, static_cast<int>(width / aspect + 0.5));
    x = (w - width) / 2;
    y = (h - height) / 2;
}

// In a 540 x 960 window with a 1080 x 1920 output, the point (270, 240) becomes pixel (540, 480),
// so u = 0.5 and v = 0.25; flipping v puts it at half the game's width and three quarters of its
// height. Points on the bars are not clamped and come out beyond the screen's edges.
engine::Vector2 WindowFrontEnd::WindowToScreen(int wx, int wy) const {
    int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    // Window points to output pixels (they differ on high-density screens), then into the game.
    const float px = static_cast<float>(wx) * static_cast<float>(outputW) / static_cast<float>(std::max(windowW, 1));
    const float py = static_cast<float>(wy) * static_cast<float>(outputH) / static_cast<float>(std::max(windowH, 1));
    int x, y, width, height;
    Viewport(x, y, width, height);
    // An output with no area would make the divisions below divide by zero.
    if (width <= 0 || height <= 0) return {};
    const float u = (px - static_cast<float>(x)) / static_cast<float>(width);
    const float v = (py - static_cast<float>(y)) / static_cast<float>(height);
    return {u * static_cast<float>(engine::Screen::width()), (1 - v) * static_cast<float>(engine::Screen::height())};
}

void WindowFrontEnd::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: engine::Application::Quit(); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) input_->Press(WindowToScreen(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                // Release queues the last known pointer position, so the position has to be
                // updated first.
                input_->Move(WindowToScreen(e.button.x, e.button.y));
                input_->Release();
            }
            break;
        case SDL_MOUSEMOTION: input_->Move(WindowToScreen(e.motion.x, e.motion.y)); break;
        case SDL_KEYDOWN:
            // Auto-repeat is filtered for key changes only; the typing lines below still run on
            // repeats, so holding Backspace keeps deleting.
            if (e.key.repeat == 0)
                if (const engine::KeyCode k = ToKeyCode(e.key.keysym.sym); k != engine::KeyCode::None) input_->KeyDown(k);
            // Editing keys reach typing code as characters, the way a phone keyboard sends them.
            if (e.key.keysym.sym == SDLK_BACKSPACE) input_->Type("\b");
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) input_->Type("\n");
            break;
        case SDL_KEYUP:
            if (const engine::KeyCode k = ToKeyCode(e.key.keysym.sym); k != engine::KeyCode::None) input_->KeyUp(k);
            break;
        case SDL_TEXTINPUT: input_->Type(e.text.text); break;
        default: break;
    }
}

void WindowFrontEnd::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

float WindowFrontEnd::FrameDelta() {
    const auto now = std::chrono::steady_clock::now();
    // The first call has no earlier frame to measure from, so it returns one nominal step and
    // starts the schedule Present sleeps by.
    if (!started_) {
        started_ = true;
        lastFrame_ = now;
        nextPresent_ = now;
        return 1.0f / 120.0f;
    }
    const float seconds = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    // A stall of 2 s yields a step of 0.05 s. The rest is dropped, not caught up later, because
    // lastFrame_ has already moved to now.
    return std::clamp(seconds, 0.001f, 0.05f);
}

void WindowFrontEnd::Present() {
    int x, y, width, height;
    Viewport(x, y, width, height);
    // Drawing is set back to the whole output, and the black clear is what becomes the bars around
    // the game's rectangle.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    scene_->DrawFrame(engine::Camera::main(), nullptr, engine::PixelRect{x, y, width, height});
    SDL_RenderPresent(renderer_);
    // Each frame waits for its turn at the game's target rate (60 when none is set).
    const int rate = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60;
    // Advancing the previous due time, not the current one, keeps small oversleeps from adding up.
    // At 60 frames a second the turns are about 16.7 ms apart, so 10 ms of work leaves about 6.7
    // ms of sleep.
    nextPresent_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate));
    const auto now = std::chrono::steady_clock::now();
    // Without this, a long frame would be followed by a burst of frames with no wait until the
    // schedule caught up.
    if (nextPresent_ < now) nextPresent_ = now;  // late: start counting again from here
    std::this_thread::sleep_until(nextPresent_);
}

}  // namespace app
