#pragma once
// The game's pictures: vector drawings (SVG text) by sprite or texture name, read from the assets'
// "pictures" folder. A file is one family: an outer <svg> holding one inner <svg id="NAME" ...>
// document per picture (a file without inner documents is one picture named after the file).

#include <map>
#include <string>
#include <vector>

namespace engine {

/// The SVG documents of every sprite and texture name that has a picture.
class Pictures {
public:
    /// One picture: a standalone SVG document and the size of its view box.
    struct Picture {
        std::string svg;      ///< The document; its root tag is "<svg" followed by its attributes.
        float width = 100;    ///< View box width (the picture's own proportions).
        float height = 100;   ///< View box height.
    };
    /// The picture of a name, or null when it has none (the folder is read on first use).
    static const Picture* Find(const std::string& name);
    /// Every name that has a picture, sorted.
    static std::vector<std::string> Names();
    /// Forgets what was read, so that the next lookup reads the folder again (tests, a changed data path).
    static void Reset();
    /// The named pictures of one family file's text; `fileName` names a file without inner documents.
    static std::map<std::string, Picture> Split(const std::string& text, const std::string& fileName);
};

}  // namespace engine
