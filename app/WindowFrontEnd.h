#pragma once
// The desktop window: draws the game every frame, letterboxed to the game's 9:16 screen, plays
// its sound, and turns the mouse into the finger, Escape into the back key and typed text into
// typed characters.

#include <chrono>
#include <memory>
#include <string>

#include "app/WindowInput.h"
#include "platform/Math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {
class SceneRenderer;
class SoundDevice;
}

namespace app {

/// An open window with its renderer and input driver (installed as the engine's driver).
class WindowFrontEnd {
public:
    /// Default size of the window in pixels (the phone's 9:16).
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;  ///< See DEFAULT_WIDTH.

    /// Opens the window; null with the one-line reason in `error` when there is no display or
    /// SDL cannot make the window.
    static std::unique_ptr<WindowFrontEnd> Open(std::string& error);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    /// Handles the window's events before a frame; closing the window asks the game to quit.
    void PumpEvents();
    /// Draws the frame, shows it and waits so frames come at the game's target frame rate.
    void Present();
    /// Real seconds since the last frame, kept between 1 ms and 1/20 s (a stall is not a leap).
    float FrameDelta();
    /// A window pixel (origin top-left) to game screen pixels (origin bottom-left).
    engine::Vector2 WindowToScreen(int x, int y) const;
    /// The part of the window the game is drawn in (letterboxed), in output pixels.
    void Viewport(int& x, int& y, int& width, int& height) const;

private:
    WindowFrontEnd() = default;
    void Handle(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::SceneRenderer> scene_;
    std::unique_ptr<engine::SoundDevice> sound_;  // null when there is no sound device
    std::shared_ptr<WindowInput> input_;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::chrono::steady_clock::time_point nextPresent_{};
    bool started_ = false;
};

}  // namespace app
