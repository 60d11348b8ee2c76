#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentJson.h"
#include "content/SoundContent.h"
#include "platform/Sound.h"

namespace {

// The layers of the one sound "s" made of a track of `notes` at 120 beats a minute (half a second
// a beat) over 8 seconds, or the error it is refused with.
struct Played {
    std::vector<engine::SoundLayer> layers;
    std::string error;
};

Played PlayTrack(const std::string& notes) {
    const std::string text = R"({"sounds": {"s": {"tempo": 120, "length": 8, "tracks": [{"notes": ")" + notes +
                             R"(", "gate": 0.5, "preset": "p"}]}}, "presets": {"p": {"freq": 100, "at": 0.25}}})";
    Played played;
    try {
        const content::ContentFile file = content::ContentFile::FromText("sounds.json", text);
        played.layers = content::ParseSounds(file.Root()).at("s")->recipe().layers;
    } catch (const content::ContentError& error) {
        played.error = error.what();
    }
    return played;
}

}  // namespace

TEST(SoundContent, TrackNotesBecomeLayersAtTheirBeats) {
    const float c4 = engine::Sound::NoteFrequency("C4"), e4 = engine::Sound::NoteFrequency("E4");
    struct Note {
        float frequency, at, duration;
    };
    struct Case {
        const char* notes;
        std::vector<Note> expected;
    };
    // at: the beat times half a second plus the preset's 0.25; duration: the beats times 0.5 times the gate.
    const Case cases[] = {
        {"C4", {{c4, 0.25f, 0.25f}}},
        {"  C4/2\\tE4/0.5\\n", {{c4, 0.25f, 0.5f}, {e4, 1.25f, 0.125f}}},
        {"./1 x/2", {{100, 0.75f, 0.5f}}},
        {"C4+E4/2 C4", {{c4, 0.25f, 0.5f}, {e4, 0.25f, 0.5f}, {c4, 1.25f, 0.25f}}},
        {"C4+/1", {{c4, 0.25f, 0.25f}}},  // nothing after the last '+'
        {"/2 C4", {{c4, 1.25f, 0.25f}}},  // beats with no pitch: a rest
        {" \\t ", {}},  // blanks only: no notes
    };
    for (const Case& c : cases) {
        const Played played = PlayTrack(c.notes);
        if (c.expected.empty()) {
            EXPECT_EQ(played.error, "sounds.json: sounds.s.layers: a sound needs at least one layer or track") << c.notes;
            continue;
        }
        ASSERT_EQ(played.error, "") << c.notes;
        ASSERT_EQ(played.layers.size(), c.expected.size()) << c.notes;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_FLOAT_EQ(played.layers[i].frequency, c.expected[i].frequency) << c.notes << " #" << i;
            EXPECT_FLOAT_EQ(played.layers[i].at, c.expected[i].at) << c.notes << " #" << i;
            EXPECT_FLOAT_EQ(played.layers[i].duration, c.expected[i].duration) << c.notes << " #" << i;
        }
    }
}

TEST(SoundContent, BrokenTrackNotesNameTheWord) {
    const std::string where = "sounds.json: sounds.s.tracks[0].notes: ";
    struct Case {
        const char* notes;
        std::string error;
    };
    const Case cases[] = {
        {"C4/0", where + "\"C4/0\": expected beats above 0 after the slash"},
        {"C4/2x", where + "\"C4/2x\": expected beats above 0 after the slash"},
        {"C4/", where + "\"C4/\": expected beats above 0 after the slash"},
        {"C4/1e-400", where + "\"C4/1e-400\": expected beats above 0 after the slash"},
        {"H9", where + "\"H9\" is not a note"},
        {"C4++E4", where + "\"\" is not a note"},
        {"+C4", where + "\"\" is not a note"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayTrack(c.notes).error, c.error) << c.notes;
}
