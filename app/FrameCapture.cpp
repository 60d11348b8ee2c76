/*
 * Saves the main camera's picture of each frame whose number is a multiple of the interval. The
 * constructor makes the folder, AfterFrame does the writing, and both share active_: once either
 * fails it turns false and later calls return at once.
 */
#include "app/FrameCapture.h"

#include <algorithm>
#include <cstdio>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Rendering.h"

namespace app {

FrameCapture::FrameCapture(std::string folder, long long every) : folder_(std::move(folder)), every_(every < 1 ? 1 : every) {
    if (!engine::Directory::Create(folder_)) {
        engine::Debug::LogError("Cannot write captures into " + folder_ + ": the folder cannot be made");
        active_ = false;
    }
}

std::string FrameCapture::FileName(long long frame) {
    char name[40];
    std::snprintf(name, sizeof name, "frame_%06lld.png", frame);
    return name;
}

void FrameCapture::AfterFrame(long long frame) {
    // With every_ at 3, frames 1 and 2 return here and frame 3 is written; the constructor's floor
    // of 1 keeps the remainder from dividing by zero.
    if (!active_ || frame % every_ != 0) return;
    // Half the game's screen: big enough to read every screen, small enough to write often.
    const int width = std::max(1, engine::Screen::width() / 2), height = std::max(1, engine::Screen::height() / 2);
    const engine::FileResult result =
        capture_.WritePng(folder_ + "/" + FileName(frame), width, height, engine::Camera::main(), nullptr);
    if (!result) {
        engine::Debug::LogError("Cannot write captures: " + result.error);
        active_ = false;
        return;
    }
    ++written_;
}

}  // namespace app
