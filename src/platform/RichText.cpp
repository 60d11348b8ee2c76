/*
 * Turns label markup into a flat list of styled runs in one pass from left to right. Plain
 * characters collect in a pending buffer; a recognised tag or a line break flushes that buffer
 * under the style still in force, and only then may the style change. The helper lambdas share the
 * parser's stacks, counters and buffer by reference. Anything that fails as a tag falls through as
 * ordinary text, so malformed markup stays visible.
 */
#include "platform/RichText.h"

#include <charconv>
#include <optional>
#include <utility>

namespace engine {

namespace {

// Names match exactly and case-sensitively, so "Red" gives nullopt and its tag stays in the text.
std::optional<Color> NamedColor(std::string_view name) {
    if (!name.empty() && name.front() == '#') return Color::FromHex(name);
    static const std::pair<std::string_view, const char*> names[] = {
        {"aqua", "#00FFFF"},  {"black", "#000000"},  {"blue", "#0000FF"},    {"brown", "#A52A2A"},
        {"cyan", "#00FFFF"},  {"darkblue", "#0000A0"}, {"fuchsia", "#FF00FF"}, {"green", "#008000"},
        {"grey", "#808080"},  {"gray", "#808080"},   {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},
        {"magenta", "#FF00FF"}, {"maroon", "#800000"}, {"navy", "#000080"},   {"olive", "#808000"},
        {"orange", "#FFA500"}, {"purple", "#800080"}, {"red", "#FF0000"},     {"silver", "#C0C0C0"},
        {"teal", "#008080"},  {"white", "#FFFFFF"},  {"yellow", "#FFFF00"},
    };
    for (const auto& [n, hex] : names)
        if (n == name) return Color::FromHex(hex);
    return std::nullopt;
}

struct Style {
    Color color;
    bool bold = false;
    bool italic = false;
    float size = 0;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color color, float size, bool richText) {
    std::vector<TextRun> runs;
    // One stack per tag kind, so </b> closes the innermost <b> whatever lies between.
    std::vector<Color> colors{color};
    // The caller's values form the bottom entry and are never popped, so back() is valid
    // throughout.
    std::vector<float> sizes{size};
    int bold = 0, italic = 0;
    std::string pending;
    auto style = [&] { return Style{colors.back(), bold > 0, italic > 0, sizes.back()}; };
    auto flush = [&] {
        if (pending.empty()) return;
        const Style s = style();
        runs.push_back({std::move(pending), s.color, s.bold, s.italic, s.size});
        // A moved-from string has unspecified contents, so it is emptied explicitly before reuse.
        pending.clear();
    };
    // Applies one tag; false when it is not markup (it then stays as text).
    auto apply = [&](std::string_view tag) -> bool {
        if (tag == "b" || tag == "i") {
            flush();
            ++(tag == "b" ? bold : italic);
            return true;
        }
        if (tag == "/b" || tag == "/i") {
            int& depth = tag == "/b" ? bold : italic;
            if (depth == 0) return false;
            flush();
            --depth;
            return true;
        }
        if (tag == "/color" || tag == "/size") {
            const bool isColor = tag == "/color";
            if ((isColor ? colors.size() : sizes.size()) < 2) return false;
            flush();
            if (isColor) colors.pop_back();
            else sizes.pop_back();
            return true;
        }
        if (tag.starts_with("color=")) {
            std::string_view value = tag.substr(6);
            // The length check keeps a lone quote from counting as both ends; "red" in quotes has
            // 5 characters and yields the 3 inside.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            auto c = NamedColor(value);
            if (!c) return false;
            // Flushing waits until the value is accepted, so a rejected tag does not split the run
            // around it.
            flush();
            colors.push_back(*c);
            return true;
        }
        if (tag.starts_with("size=")) {
            const std::string_view value = tag.substr(5);
            float n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The end check refuses trailing characters such as "12px", and the negated comparison
            // also refuses NaN.
            if (ec != std::errc() || end != value.data() + value.size() || !(n > 0)) return false;
            flush();
            sizes.push_back(n);
            return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\n') {
            flush();
            const Style s = style();
            runs.push_back({"\n", s.color, s.bold, s.italic, s.size});
            continue;
        }
        if (richText && ch == '<') {
            // In "a < b <b>x" the first candidate is " b <b", which is refused; only its '<' is
            // emitted, and the scan still reaches the real <b>.
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && apply(text.substr(i + 1, close - i - 1))) {
                // The loop's increment then steps past the '>'.
                i = close;
                continue;
            }
        }
        pending += ch;
    }
    flush();
    return runs;
}

}  // namespace engine
