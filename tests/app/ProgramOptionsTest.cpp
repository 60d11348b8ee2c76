/*
 * Feeds argument lists straight to ParseOptions, with no game started, and checks what comes back:
 * filled-in options for a good list, or an error text and no options for a bad one. The first test
 * covers accepted values, defaults and the ends of the seed's range. The second runs a table of
 * refused lists and compares each message in full, so a change of wording in the parser has to be
 * made in the table too.
 */
#include <gtest/gtest.h>

#include "app/ProgramOptions.h"

using app::ParseOptions;

namespace {

TEST(ProgramOptionsTest, ParsesEveryOptionInBothForms) {
    auto r = ParseOptions({"--data-dir", "/tmp/x", "--remote-config=/tmp/r.json", "--ads", "a.json", "--headless",
                           "--frames=120", "--seed", "-7", "--log-level", "info"});
    // Stops the test here on a refusal, printing the parser's message, since the lines below read
    // through r.options.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
    EXPECT_EQ(r.options->remoteConfig, "/tmp/r.json");
    EXPECT_EQ(r.options->adsFile, "a.json");
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->frames, 120);
    // A leading dash does not by itself make a word an option: "-7" is taken as the seed, while
    // "--headless" in the same place is refused in the table below.
    EXPECT_EQ(r.options->seed, -7);
    EXPECT_EQ(r.options->logLevel, engine::LogLevel::Info);
    EXPECT_TRUE(r.options->captureDir.empty());

    auto capture = ParseOptions({"--capture", "shots", "--capture-every=30"});
    ASSERT_TRUE(capture.options) << capture.error;
    EXPECT_EQ(capture.options->captureDir, "shots");
    EXPECT_EQ(capture.options->captureEvery, 30);
    // Left out, the interval is 1; a given 0 is an error, not another way to ask for the default.
    EXPECT_EQ(ParseOptions({"--capture", "shots"}).options->captureEvery, 1);

    auto autoplay = ParseOptions({"--headless", "--autoplay", "25", "--autoplay-fail=0.5"});
    ASSERT_TRUE(autoplay.options) << autoplay.error;
    EXPECT_EQ(autoplay.options->autoplay, 25);
    EXPECT_DOUBLE_EQ(autoplay.options->autoplayFail, 0.5);
    EXPECT_DOUBLE_EQ(ParseOptions({"--autoplay=3"}).options->autoplayFail, 0.1);
    EXPECT_FALSE(ParseOptions({}).options->autoplay);
    // The range the error names is the range taken, both ends included.
    EXPECT_EQ(ParseOptions({"--seed", "-2147483648"}).options->seed, -2147483648LL);
    // One more, 2147483648, is refused in the next test, so the two together pin the upper end.
    EXPECT_EQ(ParseOptions({"--seed", "2147483647"}).options->seed, 2147483647);
}

TEST(ProgramOptionsTest, RejectsBadInputWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // An option that lacks its value must not swallow the next one: "--remote-config --data-dir x"
    // complains about the first, not about a stray "x". "nan" has its own row because every
    // ordered comparison with it is false, so a check for below 0 or above 1 alone would let it
    // through.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "option '--frames' needs a whole number of 0 or more"},
        {{"--frames", "-1"}, "option '--frames' needs a whole number of 0 or more"},
        {{"--frames", "12x"}, "option '--frames' needs a whole number of 0 or more"},
        {{"--seed", "99999999999"}, "option '--seed' needs a whole number from -2147483648 to 2147483647"},
        {{"--seed", "2147483648"}, "option '--seed' needs a whole number from -2147483648 to 2147483647"},
        {{"--remote-config", "--data-dir", "x"}, "option '--remote-config' needs a path"},
        {{"--seed", "--headless"}, "option '--seed' needs a whole number from -2147483648 to 2147483647"},
        {{"--log-level", "loud"}, "option '--log-level' needs one of info, warning, error, none"},
        {{"--data-dir"}, "option '--data-dir' needs a path"},
        {{"--data-dir="}, "option '--data-dir' needs a path"},
        {{"--headless=yes"}, "option '--headless' takes no value"},
        {{"stray"}, "unknown option 'stray'"},
        {{"--capture"}, "option '--capture' needs a path"},
        {{"--capture", "d", "--capture-every", "0"}, "option '--capture-every' needs a whole number of 1 or more"},
        {{"--capture-every", "5"}, "option '--capture-every' needs '--capture DIR'"},
        {{"--autoplay"}, "option '--autoplay' needs a whole number of visits, 1 or more"},
        {{"--autoplay", "0"}, "option '--autoplay' needs a whole number of visits, 1 or more"},
        {{"--autoplay", "many"}, "option '--autoplay' needs a whole number of visits, 1 or more"},
        {{"--autoplay", "2", "--autoplay-fail", "1.5"}, "option '--autoplay-fail' needs a number from 0 to 1"},
        {{"--autoplay", "2", "--autoplay-fail", "-0.1"}, "option '--autoplay-fail' needs a number from 0 to 1"},
        {{"--autoplay", "2", "--autoplay-fail", "nan"}, "option '--autoplay-fail' needs a number from 0 to 1"},
        {{"--autoplay", "2", "--autoplay-fail="}, "option '--autoplay-fail' needs a number from 0 to 1"},
        {{"--autoplay-fail", "0.2"}, "option '--autoplay-fail' needs '--autoplay N'"},
    };
    for (const auto& c : cases) {
        auto r = ParseOptions(c.args);
        // Names a failing case by its first argument, so each row needs at least one.
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

}  // namespace
