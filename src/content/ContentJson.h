// Reading authored JSON files with errors that name the file and the field.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Json.h"
#include "platform/Math.h"

namespace content {

/// A content file that is missing, not JSON, or holds a wrong or unknown value. The message names
/// the file and the field: "skins.json: blenders[2].category: unknown value \"Fancy\"".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A parsed content file's name and document, shared by the fields read from it.
struct ContentDocument {
    std::string name;
    engine::Json root;
    /// Frees the document from its leaves up (engine::Dismantle), far faster than its own destructor.
    ~ContentDocument();
};

/// One value inside a content file, with its key path for messages. A missing key reads as an
/// absent field, so optional values take their defaults. A field points into its file's document
/// and lives no longer than the ContentFile it was read from; its key path is worked out from the
/// document only when a message asks for it, so a lookup builds no text.
class Field {
public:
    /// The member `key` of an object (absent when the key is missing).
    Field operator[](std::string_view key) const;
    /// True when the value is there and not null.
    bool present() const { return missing_.empty() && !node_->is_null(); }
    /// The key path ("levels[3].stages[0].glass").
    std::string path() const;
    /// The file name.
    const std::string& file() const { return document_->name; }

    /// Throws ContentError naming the file and this field.
    [[noreturn]] void Fail(const std::string& problem) const;

    std::string String(const std::string& fallback = {}) const;
    /// A string that must be there and not empty.
    std::string RequiredString() const;
    float Float(float fallback) const;
    /// A whole number that fits an int; unsigned JSON numbers past its range are refused too.
    int Int(int fallback) const;
    /// A price, weight or amount: a number of 0 or more.
    float NonNegativeFloat(float fallback) const;
    /// A price or count: a whole number of 0 or more that fits an int.
    int NonNegativeInt(int fallback) const;
    bool Bool(bool fallback) const;
    /// [x, y, z].
    engine::Vector3 Vec3(engine::Vector3 fallback) const;
    /// [min, max] as a pair of floats.
    std::pair<float, float> FloatPair(std::pair<float, float> fallback) const;
    /// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] with channels in 0..1.
    engine::Color Colour(engine::Color fallback) const;
    /// A curve in the engine's JSON form.
    engine::AnimationCurve Curve(const engine::AnimationCurve& fallback) const;
    /// The items of an array (an absent field is an empty array).
    std::vector<Field> Items() const;
    /// The strings of an array.
    std::vector<std::string> Strings() const;
    /// The members of an object in file order (an absent field has none).
    std::vector<std::pair<std::string, Field>> Members() const;

    /// An enumeration value written as its name; `names` lists the names in value order.
    template <class E>
    E Enum(const std::vector<std::string>& names, E fallback) const {
        if (!present()) return fallback;
        const std::string text = String();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == text) return static_cast<E>(i);
        Fail("unknown value \"" + text + "\"");
    }

private:
    friend class ContentFile;
    Field(const ContentDocument* document, const engine::Json* node) : document_(document), node_(node) {}
    const engine::Json& Value() const { return *node_; }
    const ContentDocument* document_;
    // The value itself, or while keys below it are missing, the nearest value above them.
    const engine::Json* node_;
    // The missing keys below node_ in lookup order, each after its length (empty when present).
    std::string missing_;
};

/// A parsed content file; keeps the document alive for the fields read from it.
class ContentFile {
public:
    /// Reads and parses `folder/name`; throws ContentError when missing or not a JSON object.
    static ContentFile Read(const std::string& folder, const std::string& name);
    /// Parses text as the file `name` (tests).
    static ContentFile FromText(const std::string& name, const std::string& text);
    /// The document's root object.
    Field Root() const { return Field(document_.get(), &document_->root); }

private:
    std::shared_ptr<const ContentDocument> document_;
};

}  // namespace content
