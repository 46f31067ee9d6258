/*
 * Checks the baking of sound from written notes to finished audio. Small JSON recipes are parsed
 * and rendered in memory, and the notes, loudness, peak or loop seam of the result are measured.
 * The last test instead decodes the baked files and judges their 16-bit peaks, so it needs the
 * sounds and the music to have been baked beforehand: an empty folder fails it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bake/sound/mastering.h"
#include "bake/sound/music/score_reader.h"
#include "bake/sound/sound_recipe.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/vorbis_decoder.h"

namespace zentrox::bake {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

Waveform Render(const char* json, std::string_view name = "sound") {
    const Value value = Value::parse(json);
    return RenderSound(Recipe(value), name);
}

float LargestStep(const Samples& samples) {
    float largest = 0;
    for (size_t index = 1; index < samples.size(); ++index) {
        largest = std::max(largest, std::abs(samples[index] - samples[index - 1]));
    }
    return largest;
}

TEST(NotationTest, APatternRepeatsOverTheChordsAndKeepsItsLastLength) {
    // The pattern lasts 2 + 2 + 4 = 8 steps, since the rest keeps the length 2, and is played once
    // over each chord of the 16-step bar. Chord tones move with the chord, so "3" gives 48 over Am
    // and 50 over Bb, while the named f#4 stays at 66.
    const Passage passage{.bars = 1, .chords = ParseChords("Am Bb")};
    EXPECT_THAT(ParseMelody("3:2! r f#4+8:4", passage, ParseKey("a2")),
                ElementsAre(FieldsAre(0, 2, 48, 124), FieldsAre(4, 4, 66, 102), FieldsAre(4, 4, 57, 102),
                            FieldsAre(8, 2, 50, 124), FieldsAre(12, 4, 66, 102), FieldsAre(12, 4, 58, 102)));
}

TEST(NotationTest, AFaultNamesItsPart) {
    const std::pair<const char*, const char*> cases[] = {
        {"c4:3 | d4:13", "has a bar line 3 steps into bar 1"},
        {"c4:5", "is 5 steps long"},
        {"c4:0", "is 0 steps long"},
        {"h4", "does not begin with a letter"},
        {"7", "is not a tone of the chord"},
    };
    for (const auto& [pattern, message] : cases) {
        Value phrase = Value::parse(R"({"tempo": 120, "chords": "C", "tracks": {"tune": {"program": 0}}})");
        phrase["parts"]["tune"] = pattern;
        // The reading happens inside the lambda because ThrowsMessage calls it and catches what it
        // throws. The message must hold both the path of the part and the particular fault.
        EXPECT_THAT([&] { ReadPhrase(Recipe(phrase)); },
                    ThrowsMessage<BakeError>(testing::AllOf(HasSubstr("parts.tune"), HasSubstr(message))));
    }
}

TEST(SoundRecipeTest, ASoundIsBroughtToItsLoudnessButNeverPastTheCeiling) {
    const char* quiet = R"({"loudness": -24, "layers": {"hiss": {"wave": "noise", "gain": 30}}})";
    EXPECT_NEAR(Loudness(Render(quiet), 0.2f), -24, 0.1f);
    // The noise is repeatable for one name and differs between names, so two renders may be
    // compared sample by sample.
    EXPECT_EQ(Render(quiet).left, Render(quiet).left);
    EXPECT_NE(Render(quiet).left, Render(quiet, "variant").left);

    const Waveform loud = Render(R"({"loudness": 0, "layers": {"hiss": {"wave": "noise"}}})");
    EXPECT_NEAR(DecibelsOfGain(loud.peak()), kPeakCeilingDecibels, 0.01f);
}

TEST(MusicTest, TheLoopRunsBackIntoItsStartAsTheIntroDoes) {
    // At tempo 240 a bar of 16 steps lasts one second. The intro plays one bar and the loop two,
    // hence the frame counts below.
    const Value piece = Value::parse(R"({"tempo": 240, "tracks": {"organ": {"program": 16, "gate": 1}},
        "sections": {"a": {"parts": {"organ": "c3:16"}}, "b": {"parts": {"organ": "e3:8 g3"}}},
        "intro": ["a"], "loop": ["b", "b"]})");
    const Recording recording = RecordLooping(ReadPiece(Recipe(piece)), -16);
    const Samples& loop = recording.loop.left;

    EXPECT_EQ(recording.intro.frames(), kSampleRate);
    EXPECT_EQ(recording.loop.frames(), 2 * kSampleRate);
    // The loop and the intro both end just before section "b" starts, so their last samples must
    // agree.
    EXPECT_NEAR(loop.back(), recording.intro.left.back(), 1e-5f);
    EXPECT_LE(std::abs(loop.front() - loop.back()), LargestStep(loop));
}

TEST(SoundContentTest, NoBakedSoundIsClippedOrFaint) {
    for (const char* folder : {"sounds", "music"}) {
        const std::vector<std::string> ids = Assets::List(folder, AudioClip::kSuffix);
        ASSERT_FALSE(ids.empty());
        for (const std::string& id : ids) {
            const auto decoder = VorbisDecoder::Open(Assets::PathOf(id, AudioClip::kSuffix));
            ASSERT_TRUE(decoder) << id;
            std::vector<int16_t> samples(decoder->frames() * decoder->channels());
            ASSERT_EQ(decoder->Read(samples), samples.size()) << id;

            const auto [lowest, highest] = std::ranges::minmax(samples);
            // Negated as an int, the lowest sample -32768 becomes 32768 without overflow.
            const int peak = std::max<int>(-lowest, highest);
            EXPECT_LT(peak, INT16_MAX) << id;
            EXPECT_GT(peak, INT16_MAX / 16) << id;
        }
    }
}

}  // namespace
}  // namespace zentrox::bake
