// The window, font and picture libraries are loaded on first use. When one cannot be loaded, or
// lacks a function the engine calls, loading names it, and what needed the libraries fails with
// that reason rather than crashing; with the real libraries the same pictures are made again.
#include <gtest/gtest.h>

#include <string>

#include "platform/ScreenCapture.h"
#include "platform/SdlLibrary.h"
#include "support/EngineFixture.h"

namespace {

using engine::SdlLibrary;

class SdlLibraryTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        SdlLibrary::UseForTest(SdlLibrary::NAMES);
        EngineFixture::TearDown();
    }
};

struct BrokenLibraries {
    const char* what;
    SdlLibrary::Names names;
    const char* reason;  // the start of the reason loading gives
};

TEST_F(SdlLibraryTest, ALibraryThatCannotBeLoadedIsNamedAndPicturesFailWithTheReason) {
    const BrokenLibraries cases[] = {
        {"the core is missing",
         {"libpelmora-missing-core.so.0", SdlLibrary::NAMES.fonts, SdlLibrary::NAMES.pictures},
         "cannot load libpelmora-missing-core.so.0: "},
        {"the fonts are missing",
         {SdlLibrary::NAMES.core, "libpelmora-missing-fonts.so.0", SdlLibrary::NAMES.pictures},
         "cannot load libpelmora-missing-fonts.so.0: "},
        // A library that loads but is not the one expected: the first function it lacks is named.
        {"the core lacks its functions",
         {"libz.so.1", SdlLibrary::NAMES.fonts, SdlLibrary::NAMES.pictures},
         "libz.so.1 has no function SDL_"},
    };
    for (const BrokenLibraries& c : cases) {
        SCOPED_TRACE(c.what);
        SdlLibrary::UseForTest(c.names);
        std::string reason;
        EXPECT_FALSE(SdlLibrary::Load(&reason));
        EXPECT_FALSE(SdlLibrary::loaded());
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;

        // While nothing is loaded the error texts are kept here; a text set meanwhile does not
        // replace the reason, which the next failing call gives again.
        engine::sdlFunctions.SDL_SetError("the picture could not be %s", "compressed");
        EXPECT_STREQ(engine::sdlFunctions.SDL_GetError(), "the picture could not be compressed");

        // A picture fails with the reason, and so does every later one (the failure is kept).
        for (int attempt = 0; attempt < 2; ++attempt) {
            engine::ScreenCapture capture;
            std::string error;
            EXPECT_FALSE(capture.Render(16, 16, nullptr, nullptr, &error));
            EXPECT_NE(error.find(reason), std::string::npos) << error;
        }
    }

    SdlLibrary::UseForTest(SdlLibrary::NAMES);
    engine::ScreenCapture capture;
    std::string error;
    const auto picture = capture.Render(16, 16, nullptr, nullptr, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 16);
    EXPECT_TRUE(SdlLibrary::loaded());
    EXPECT_TRUE(SdlLibrary::Load());
}

}  // namespace
