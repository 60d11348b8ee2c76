/*
 * Reads every .svg file of the "pictures" folder once, cuts each into standalone documents and
 * keeps them in one map by name. Lookups go through All, which fills the shared map behind Loaded
 * on first use; Split does the cutting, with Make and Attribute working on plain text rather than
 * a full XML parse. Reset empties the map, so the next lookup reads the folder again.
 */
#include "platform/Pictures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/Files.h"
#include "platform/Log.h"

namespace engine {

namespace {

// The optional separates "not read yet" from "read, but no pictures found", so an empty folder is
// not read again at each lookup.
std::optional<std::map<std::string, Pictures::Picture>>& Loaded() {
    static std::optional<std::map<std::string, Pictures::Picture>> pictures;
    return pictures;
}

// The value of attribute `name` inside one start tag, or empty.
std::string Attribute(const std::string& tag, const std::string& name) {
    // The leading space keeps a name from matching the tail of a longer one: "id" does not match
    // inside data-id="7".
    const std::string key = " " + name + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos) return {};
    const std::size_t begin = at + key.size();
    const std::size_t end = tag.find('"', begin);
    return end == std::string::npos ? std::string{} : tag.substr(begin, end - begin);
}

// A standalone document of a body drawn in a view box; the width and height of the box read from it.
Pictures::Picture Make(const std::string& viewBox, const std::string& body) {
    Pictures::Picture picture;
    const std::string box = viewBox.empty() ? "0 0 100 100" : viewBox;
    float x = 0, y = 0, w = 0, h = 0;
    // Width and height are the third and fourth numbers: "0 0 64 32" gives 64 by 32. A box that
    // does not parse, or has a size outside these limits, keeps the default proportions, though
    // its text still goes into the document.
    if (std::sscanf(box.c_str(), "%f %f %f %f", &x, &y, &w, &h) == 4 && w > 0 && h > 0 && w < 1e6f && h < 1e6f) {
        picture.width = w;
        picture.height = h;
    }
    picture.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + box + "\">" + body + "</svg>";
    return picture;
}

}  // namespace

std::map<std::string, Pictures::Picture> Pictures::Split(const std::string& text, const std::string& fileName) {
    std::map<std::string, Picture> out;
    const std::size_t outer = text.find("<svg");
    if (outer == std::string::npos) return out;
    const std::size_t outerEnd = text.find('>', outer);
    if (outerEnd == std::string::npos) return out;
    std::size_t at = text.find("<svg", outerEnd);
    // Without an inner document, everything between the outer tag and the last closing tag becomes
    // one picture.
    if (at == std::string::npos) {
        const std::size_t close = text.rfind("</svg>");
        if (close == std::string::npos || close < outerEnd) return out;
        out.emplace(fileName, Make(Attribute(text.substr(outer, outerEnd - outer), "viewBox"),
                                   text.substr(outerEnd + 1, close - outerEnd - 1)));
        return out;
    }
    while (at != std::string::npos) {
        const std::size_t tagEnd = text.find('>', at);
        const std::size_t close = tagEnd == std::string::npos ? std::string::npos : text.find("</svg>", tagEnd);
        if (close == std::string::npos) break;
        const std::string tag = text.substr(at, tagEnd - at);
        const std::string name = Attribute(tag, "id");
        // The inner document standing alone, in its own view box.
        if (!name.empty()) out.emplace(name, Make(Attribute(tag, "viewBox"), text.substr(tagEnd + 1, close - tagEnd - 1)));
        // Continue after the closing tag, whose text is 6 characters long.
        at = text.find("<svg", close + 6);
    }
    return out;
}

namespace {

const std::map<std::string, Pictures::Picture>& All() {
    auto& loaded = Loaded();
    if (loaded) return *loaded;
    // Set before reading, so a folder that cannot be read counts as empty until Reset instead of
    // being tried at each lookup.
    loaded.emplace();
    const std::filesystem::path folder = std::filesystem::path(Application::dataPath()) / "pictures";
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    if (error) Debug::LogWarning("Cannot read the pictures folder " + folder.string() + ": " + error.message());
    std::sort(files.begin(), files.end());  // the same order on every machine
    for (const auto& file : files) {
        const std::optional<std::string> text = File::ReadAllText(file.string());
        if (!text) {
            Debug::LogWarning("Cannot read the picture file " + file.string());
            continue;
        }
        for (auto& [name, picture] : Pictures::Split(*text, file.stem().string())) {
            // The first file in sorted order wins a name that several files draw.
            if (loaded->count(name)) Debug::LogWarning("The picture \"" + name + "\" is drawn twice; " + file.string() + " is not used for it");
            else loaded->emplace(name, std::move(picture));
        }
    }
    return *loaded;
}

}  // namespace

// The pointer leads into the shared map and is valid only until Reset.
const Pictures::Picture* Pictures::Find(const std::string& name) {
    const auto& all = All();
    auto found = all.find(name);
    return found == all.end() ? nullptr : &found->second;
}

std::vector<std::string> Pictures::Names() {
    std::vector<std::string> names;
    for (const auto& [name, picture] : All()) names.push_back(name);
    return names;
}

void Pictures::Reset() { Loaded().reset(); }

}  // namespace engine
