// The device-free rules of the audio manager: volumes, audibility and the
// preloader's progress and abort.
#include "media/AudioRules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace AudioManagerDetail;

// The volume is the index times 25, from silence at 0 to full volume at 4.
TEST(AudioRules, VolumesGoInStepsOf25)
{
    EXPECT_EQ(VolumeOfIndex(0), 0.f);
    EXPECT_EQ(VolumeOfIndex(1), 25.f);
    EXPECT_EQ(VolumeOfIndex(4), 100.f);
}

TEST(AudioRules, SoundsWithin1000PixelsAreAudible)
{
    const sf::Vector2f listener(100.f, 50.f);
    const struct
    {
        sf::Vector2f position;
        bool audible;
    } cases[] = {
        {{100.f, 50.f}, true},
        {{1100.f, 50.f}, true},    // exactly 1000 away
        {{100.f, -950.f}, true},   // exactly 1000 above
        {{700.f, 850.f}, true},    // 600, 800: exactly 1000
        {{1100.5f, 50.f}, false},  // slightly farther
        {{701.f, 851.f}, false},
        {{-5000.f, 50.f}, false},
    };
    for (const auto& c : cases)
    {
        // IsAudible takes the position by reference and may change it, hence the copy. Apart from
        // the origin, positions must come back unchanged.
        sf::Vector2f position = c.position;
        EXPECT_EQ(IsAudible(listener, position), c.audible) << c.position.x << ", " << c.position.y;
        EXPECT_EQ(position, c.position);
    }
}

TEST(AudioRules, TheOriginStandsForTheListener)
{
    // The listener is about 8602 pixels from the origin, so (0, 0) would be inaudible if it were
    // taken literally. Instead it is replaced by the listener's position.
    const sf::Vector2f listener(5000.f, 7000.f);
    sf::Vector2f position(0.f, 0.f);
    EXPECT_TRUE(IsAudible(listener, position));
    EXPECT_EQ(position, listener);
}

TEST(AudioRules, PreloaderReportsBeforeEveryBufferAndOneAtTheEnd)
{
    std::vector<float> reported;
    std::vector<unsigned> loaded;
    std::vector<float> progressWhileLoading;
    // The first callback receives the progress and answers whether to go on; the second loads one
    // buffer. Reading reported.back() in the second needs a report before every load.
    RunPreloader(
        [&](float progress) {
            reported.push_back(progress);
            return true;
        },
        [&](unsigned key) {
            loaded.push_back(key);
            progressWhileLoading.push_back(reported.back());
        });
    ASSERT_EQ(loaded.size(), 26u);
    for (unsigned k = 0; k < 26; ++k)
        EXPECT_EQ(loaded[k], k);
    EXPECT_EQ(progressWhileLoading[0], 0.f);
    // The progress before buffer k is k / 25: 1 / 25 = 0.04, 24 / 25 = 0.96 and 25 / 25 = 1.
    EXPECT_FLOAT_EQ(progressWhileLoading[1], 0.04f);
    // While the jetpack loop (24) loads, and already during the lava loop.
    EXPECT_FLOAT_EQ(progressWhileLoading[24], 0.96f);
    EXPECT_EQ(progressWhileLoading[25], 1.f);
    // One report before each of the 26 buffers and one after the last.
    EXPECT_EQ(reported.size(), 27u);
    EXPECT_EQ(reported.back(), 1.f);
}

TEST(AudioRules, AbortedPreloaderEndsBeforeTheNextBuffer)
{
    bool abort = false;
    float last = -1.f;
    std::vector<unsigned> loaded;
    RunPreloader(
        [&](float progress) {
            last = progress;
            return !abort;
        },
        [&](unsigned key) {
            loaded.push_back(key);
            // The abort arrives while buffer 5 loads: that one is finished.
            if (key == 5)
                abort = true;
        });
    EXPECT_EQ(loaded, (std::vector<unsigned>{0, 1, 2, 3, 4, 5}));
    // 6 / 25 = 0.24: the report for buffer 6 is still made, and its answer false ends the run
    // before that buffer loads.
    EXPECT_FLOAT_EQ(last, 0.24f);
}
