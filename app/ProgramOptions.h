#pragma once
// Command-line options of the pelmora program.

#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace app {

/// What the player or a script asked for on the command line.
struct ProgramOptions {
    std::string dataDir;                  ///< --data-dir: where saves and logs go (empty: default folder)
    std::string remoteConfig;             ///< --remote-config: JSON file with the remote tuning
    std::string adsFile;                  ///< --ads: JSON file with advert readiness and outcomes
    bool headless = false;                ///< --headless: frames run back to back, no window
    std::optional<long long> frames;      ///< --frames: stop after this many frames
    std::optional<int> seed;              ///< --seed: seed of the shared random generator
    std::optional<int> autoplay;          ///< --autoplay: visits the scripted player plays
    double autoplayFail = 0.1;            ///< --autoplay-fail: share of blends held into the finger
    std::string captureDir;               ///< --capture: folder for the main camera's pictures (empty: none)
    long long captureEvery = 1;           ///< --capture-every: frames between two pictures
    engine::LogLevel logLevel = engine::LogLevel::Warning;  ///< --log-level
    bool help = false;                    ///< --help
    bool version = false;                 ///< --version
};

/// The parsed options, or the one-line reason they could not be parsed.
struct ParseResult {
    std::optional<ProgramOptions> options;
    std::string error;
};

/// Parses the arguments after the program name. Accepts "--name value" and "--name=value".
ParseResult ParseOptions(const std::vector<std::string>& args);

/// The usage text printed by --help and after a bad option.
std::string Usage();

}  // namespace app
