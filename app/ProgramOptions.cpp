/*
 * Turns the command-line words into a ProgramOptions, or into one line saying what is wrong.
 * ParseOptions walks the arguments once from left to right, takes a value from after the '=' or
 * from the next argument, checks its form and range with the small parsers, and stops at the first
 * error. Rules that join two options are checked after the walk, so options may come in any order.
 */
#include "app/ProgramOptions.h"

#include <charconv>
#include <limits>

namespace app {

namespace {

// Accepts the text only when from_chars uses up all of it and the number lies from min to max,
// both included. "12x" fails because the end pointer stops at the x, "" and "+5" fail as invalid,
// and a number too large for T gives an error code instead of wrapping.
template <class T>
std::optional<T> ParseInteger(const std::string& text, T min, T max) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

// A share from 0 to 1 written as a plain decimal number.
std::optional<double> ParseShare(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range test is a negated "inside" so that NaN, which from_chars can read from "nan",
    // fails it too; "value < 0 || value > 1" would let it through.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !(value >= 0 && value <= 1))
        return std::nullopt;
    return value;
}

}  // namespace

std::string Usage() {
    return "usage: pelmora [options]\n"
           "  --data-dir DIR        folder for the save files and the log (default: $XDG_DATA_HOME/pelmora)\n"
           "  --remote-config FILE  JSON file whose \"game_settings\" object is the remote tuning\n"
           "                        (default: remote_config.json in the data folder, when it is there)\n"
           "  --ads FILE            JSON file with advert readiness and outcomes per place\n"
           "  --headless            run without a window, frames back to back\n"
           "  --capture DIR         write the main camera's picture (540 x 960 PNG) into DIR as frame_NNNNNN.png\n"
           "  --capture-every N     with --capture: a picture every N frames (default 1)\n"
           "  --frames N            stop after N frames of 1/120 s\n"
           "  --seed N              seed of the shared random generator (and of the scripted player)\n"
           "  --autoplay N          a scripted player plays N customer visits, one line per visit\n"
           "  --autoplay-fail P     with --autoplay: share of blends (0 to 1) held into the finger (default 0.1)\n"
           "  --log-level LEVEL     info, warning, error or none (default warning)\n"
           "  --help                print this text\n"
           "  --version             print the version\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ProgramOptions o;
    bool everyGiven = false;
    bool failGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only a leading "--" allows the split, and the first '=' ends the name: "--data-dir=a=b"
        // gives the path "a=b", while "-h=x" stays whole and ends up as an unknown option.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Moves i past a value taken from the next argument, so a branch calls this once at most.
        // A single dash may start a value, which is what lets "--seed -5" work.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            // The next option is not this one's value: "--remote-config --data-dir X" lacks a path.
            if (i + 1 < args.size() && !args[i + 1].starts_with("--")) return args[++i];
            return std::nullopt;
        };
        auto flag = [&](bool& target) -> bool {
            // An empty inline value is still a value, so "--headless=" is refused just like
            // "--headless=1".
            if (inlineValue) return false;
            target = true;
            return true;
        };
        if (name == "--help" || name == "-h") {
            if (!flag(o.help)) return {std::nullopt, "option '--help' takes no value"};
        } else if (name == "--version") {
            if (!flag(o.version)) return {std::nullopt, "option '--version' takes no value"};
        } else if (name == "--headless") {
            if (!flag(o.headless)) return {std::nullopt, "option '--headless' takes no value"};
        } else if (name == "--data-dir" || name == "--remote-config" || name == "--ads" || name == "--capture") {
            auto v = value();
            // An empty path is refused because an empty string in ProgramOptions stands for an
            // option that was not given.
            if (!v || v->empty()) return {std::nullopt, "option '" + name + "' needs a path"};
            (name == "--data-dir" ? o.dataDir : name == "--ads" ? o.adsFile : name == "--capture" ? o.captureDir : o.remoteConfig) = *v;
        } else if (name == "--capture-every") {
            auto v = value();
            auto n = v ? ParseInteger<long long>(*v, 1, std::numeric_limits<long long>::max()) : std::nullopt;
            if (!n) return {std::nullopt, "option '--capture-every' needs a whole number of 1 or more"};
            o.captureEvery = *n;
            everyGiven = true;
        } else if (name == "--frames") {
            auto v = value();
            // 0 is allowed: the run loop then ends before its first frame, whereas leaving the
            // option out sets no limit.
            auto n = v ? ParseInteger<long long>(*v, 0, std::numeric_limits<long long>::max()) : std::nullopt;
            if (!n) return {std::nullopt, "option '--frames' needs a whole number of 0 or more"};
            o.frames = *n;
        } else if (name == "--seed") {
            auto v = value();
            auto n = v ? ParseInteger<int>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                       : std::nullopt;
            if (!n) return {std::nullopt, "option '--seed' needs a whole number from -2147483648 to 2147483647"};
            o.seed = *n;
        } else if (name == "--autoplay") {
            auto v = value();
            auto n = v ? ParseInteger<int>(*v, 1, std::numeric_limits<int>::max()) : std::nullopt;
            if (!n) return {std::nullopt, "option '--autoplay' needs a whole number of visits, 1 or more"};
            o.autoplay = *n;
        } else if (name == "--autoplay-fail") {
            auto v = value();
            auto p = v ? ParseShare(*v) : std::nullopt;
            if (!p) return {std::nullopt, "option '--autoplay-fail' needs a number from 0 to 1"};
            o.autoplayFail = *p;
            failGiven = true;
        } else if (name == "--log-level") {
            auto v = value();
            auto level = v ? engine::ParseLogLevel(*v) : std::nullopt;
            if (!level) return {std::nullopt, "option '--log-level' needs one of info, warning, error, none"};
            o.logLevel = *level;
        } else {
            // No value has been taken on this path, so args[i] is still the option itself, shown
            // as typed with any "=value" part.
            return {std::nullopt, "unknown option '" + args[i] + "'"};
        }
    }
    // The flags record that an option was given, whatever its value: "--capture-every 1" without a
    // folder is an error even though 1 is the default.
    if (everyGiven && o.captureDir.empty()) return {std::nullopt, "option '--capture-every' needs '--capture DIR'"};
    if (failGiven && !o.autoplay) return {std::nullopt, "option '--autoplay-fail' needs '--autoplay N'"};
    return {o, ""};
}

}  // namespace app
