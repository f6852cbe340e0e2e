/*
 * These tests check which calls the sound helpers in Utils make on the audio engine, and what they
 * return. A recording backend takes the place of the real one for each test, so nothing is heard
 * and every call can be read back in order. Tests call a helper, then compare the kinds of call
 * through ops() or look at the details of single calls. The music and sound switches are read from
 * the saved keys, so a test sets them in the store before calling.
 */
#include "engine/media/AudioEngine.h"
#include "engine/media/RecordingAudioBackend.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "tests/support/ServicesFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Op = engine::RecordingAudioBackend::Op;

// The engine owns the recording backend while a test runs; audio_ just looks into it and is valid
// until TearDown().
class UtilsAudioTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // Taken before the move, which leaves the local pointer empty.
        audio_ = backend.get();
        previous_ = engine::AudioEngine::setBackend(std::move(backend));
    }
    void TearDown() override {
        // Gives the engine its former backend back, which also ends the life of the recording one.
        engine::AudioEngine::setBackend(std::move(previous_));
        ServicesFixture::TearDown();
    }
    std::vector<Op> ops() const {
        std::vector<Op> out;
        for (const auto& c : audio_->calls()) {
            out.push_back(c.op);
        }
        return out;
    }
    // Searches from the newest call backwards, since a volume call follows the play call. With no
    // music played the result is empty.
    std::string lastMusic() const {
        for (auto it = audio_->calls().rbegin(); it != audio_->calls().rend(); ++it) {
            if (it->op == Op::PlayMusic) {
                return it->file;
            }
        }
        return {};
    }

    engine::RecordingAudioBackend* audio_ = nullptr;
    std::unique_ptr<engine::AudioBackend> previous_;
};

TEST_F(UtilsAudioTest, LevelTracks) {
    struct Case {
        int level;
        const char* track;
    };
    // Levels 10, 20 and 30 have a track of their own. Levels 1 to 9 share one and the remaining
    // levels share another: 19 gives level2x, 20 gives level20 and 21 gives level2x again.
    const Case cases[] = {
        {1, "music_level1x.mp3"},  {9, "music_level1x.mp3"},  {10, "music_level10.mp3"},
        {11, "music_level2x.mp3"}, {19, "music_level2x.mp3"}, {20, "music_level20.mp3"},
        {21, "music_level2x.mp3"}, {29, "music_level2x.mp3"}, {30, "music_level30.mp3"},
        {31, "music_level2x.mp3"}, {35, "music_level2x.mp3"}};
    for (const Case& c : cases) {
        // Without this a level that played nothing could pass on the track of the case before it,
        // as 1 and 9 expect the same one.
        audio_->clear();
        EXPECT_TRUE(Utils::playLevelMusic(c.level, true));
        EXPECT_EQ(lastMusic(), c.track) << c.level;
    }
}

TEST_F(UtilsAudioTest, MusicOnStopsThenPlaysThenSetsTheVolume) {
    EXPECT_TRUE(Utils::playMusic("music_main.mp3", true));
    // An ASSERT, because the checks below index the three calls.
    ASSERT_EQ(ops(), (std::vector<Op>{Op::StopMusic, Op::PlayMusic, Op::SetMusicVolume}));
    const auto& calls = audio_->calls();
    EXPECT_FALSE(calls[0].releaseData); // the data stays loaded
    EXPECT_TRUE(calls[1].loop);
    EXPECT_FLOAT_EQ(calls[2].volume, 0.3f);
}

TEST_F(UtilsAudioTest, SwitchesOffMeanNothingPlaysAndFalse) {
    store()->setBoolForKey(SavedKeys::SAVED_MUSIC, false);
    store()->setBoolForKey(SavedKeys::SAVED_SOUND, false);
    EXPECT_FALSE(Utils::playMusic("music_main.mp3", true));
    EXPECT_FALSE(Utils::playLevelMusic(3, true));
    EXPECT_FALSE(Utils::playSound("sfx_jump_start.mp3"));
    EXPECT_TRUE(audio_->calls().empty()); // paused music is not even touched
}

TEST_F(UtilsAudioTest, SoundOnPlaysOnceAtUnitPitchCentredFullGain) {
    EXPECT_TRUE(Utils::playSound("sfx_coin.mp3"));
    ASSERT_EQ(ops(), std::vector<Op>{Op::PlayEffect});
    const auto& c = audio_->calls()[0];
    EXPECT_EQ(c.file, "sfx_coin.mp3");
    EXPECT_FALSE(c.loop);
    EXPECT_FLOAT_EQ(c.pitch, 1.0f);
    EXPECT_FLOAT_EQ(c.pan, 0.0f);
    EXPECT_FLOAT_EQ(c.gain, 1.0f);
}

// Unlike the play helpers, stopMusic() acts with the switch off too and returns true. What it
// records is a pause, not a stop.
TEST_F(UtilsAudioTest, StopMusicPausesWhateverTheSwitch) {
    store()->setBoolForKey(SavedKeys::SAVED_MUSIC, false);
    EXPECT_TRUE(Utils::stopMusic());
    EXPECT_EQ(ops(), std::vector<Op>{Op::PauseMusic});
}

} // namespace
