#pragma once
// Rich-text markup of UI labels: <color=...>, <b>, <i> and <size=...> split a text into runs.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace engine {

/// A stretch of text drawn in one style. A run holding just "\n" is a line break.
struct TextRun {
    std::string text;      ///< The characters (UTF-8), markup removed.
    Color color;           ///< Colour of the characters.
    bool bold = false;     ///< Drawn in the bold face.
    bool italic = false;   ///< Drawn slanted.
    float size = 0;        ///< Font size in the label's units.
    bool operator==(const TextRun&) const = default;  ///< Field-by-field equality.
};

/// Splits a label's text into runs. With `richText`, the tags <color=NAME> or <color=#RRGGBB[AA]>,
/// <b>, <i>, <size=N> and their closing tags change the style (nested, innermost wins); a tag
/// that is not one of these, or a closing tag without its opening one, stays as text. Line breaks
/// become runs of their own; empty runs are left out.
std::vector<TextRun> ParseRichText(std::string_view text, Color color, float size, bool richText);

}  // namespace engine
