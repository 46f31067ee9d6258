/*
 * Builds a score from a recipe in two stages: the constructor reads the tracks, then sections are
 * appended one after another along a running count of steps. Parts refer to tracks by name, so the
 * tracks have to be known before the first section. A piece appends its intro and loop sections in
 * turn and notes the step between them, while a phrase treats the recipe itself as its one
 * section. Faults in the notation are reported at the recipe place that holds the text.
 */
#include "bake/sound/music/score_reader.h"

#include <map>

namespace zentrox::bake {
namespace {

// A rhythm part of a kit can use these names; the number is the key that is struck.
const std::map<std::string, int> kDrumKeys{
    {"kick", 36},    {"stick", 37},    {"snare", 38},   {"clap", 39},       {"floor_tom", 41}, {"hat", 42},
    {"low_tom", 45}, {"open_hat", 46}, {"mid_tom", 47}, {"crash", 49},      {"high_tom", 50},  {"ride", 51},
    {"bell", 53},    {"cowbell", 56},  {"cymbal", 57},  {"high_conga", 63}, {"low_conga", 64}, {"shaker", 70},
};

/// Parses the text at a place in a recipe, and blames that place for a fault in the notation.
template <typename Parser, typename... Arguments>
auto Parse(const Recipe& text, Parser parser, const Arguments&... arguments) {
    try {
        return parser(text.Text(), arguments...);
    } catch (const std::invalid_argument& fault) {
        text.Fail(fault.what());
    }
}

class ScoreReader {
public:
    explicit ScoreReader(const Recipe& recipe) {
        // Tempo has no fallback, so a recipe without one fails here. It must be above 0 because
        // the length of a step is found by dividing by it.
        _score.tempo = recipe["tempo"].Float();
        _score.hallSeconds = recipe["hall"].Float(_score.hallSeconds);
        if (_score.tempo <= 0 || _score.hallSeconds <= 0) {
            recipe.Fail("tempo and hall must be above 0");
        }
        for (const auto& [name, track] : recipe["tracks"].Entries()) {
            ReadTrack(name, track);
        }
    }

    int steps() const { return _steps; }

    void Append(const Recipe& section) {
        Passage passage{.bars = section["bars"].Int(1)};
        if (passage.bars < 1) {
            section["bars"].Fail("must be at least 1");
        }
        if (section["chords"]) {
            // Chords are set before the parts are read, as melody degrees look them up in the
            // passage.
            passage.chords = Parse(section["chords"], ParseChords);
        }
        for (const auto& [name, part] : section["parts"].Entries()) {
            if (!_voicings.contains(name)) {
                part.Fail("there is no such track");
            }
            AppendPart(_voicings.at(name), part, passage);
        }
        // The count moves on after the last part, so the parts of a section start together. A
        // track without a part here stays silent for these bars.
        _steps += passage.steps();
    }

    Score Finish(int introSteps) && {
        _score.introSteps = introSteps;
        _score.loopSteps = _steps - introSteps;
        return std::move(_score);
    }

private:
    /// How the patterns written for a track become its keys.
    struct Voicing {
        // An index, since the list of tracks may move in memory while it grows.
        std::size_t track = 0;
        int lowestKey = ParseKey("c3");
        std::vector<int> stack;  ///< every note is played once for each of these shifts, in semitones
    };

    void ReadTrack(const std::string& name, const Recipe& recipe) {
        Track track;
        // Asks whether the key is present, not whether it is above 0, so "kit: 0" selects the
        // first kit.
        track.instrument.isDrumKit = static_cast<bool>(recipe["kit"]);
        track.instrument.program = recipe[track.instrument.isDrumKit ? "kit" : "program"].Int();
        track.instrument.gate = recipe["gate"].Float(track.instrument.gate);
        track.level = recipe["level"].Float(track.level);
        track.pan = recipe["pan"].Float(track.pan);
        track.reverb = recipe["reverb"].Float(track.reverb);
        track.highpass = recipe["highpass"].Float(track.highpass);
        if (std::abs(track.pan) > 1) {
            recipe["pan"].Fail("must be from -1 to 1");
        }

        Voicing& voicing = _voicings[name];
        // The track is pushed at the end of this method, so the present size is its index to be.
        voicing.track = _score.tracks.size();
        if (recipe["lowest"]) {
            voicing.lowestKey = Parse(recipe["lowest"], ParseKey);
        }
        // A single number works as well as a list. The written pitch itself sounds only if 0 is
        // among the shifts: 0 and 12 double a line an octave up, 12 alone moves it.
        for (const Recipe& shift : recipe["stack"].Items()) {
            voicing.stack.push_back(shift.Int());
        }
        if (voicing.stack.empty()) {
            voicing.stack = {0};
        }
        _score.tracks.push_back(std::move(track));
    }

    void AppendPart(const Voicing& voicing, const Recipe& part, const Passage& passage) {
        if (!_score.tracks[voicing.track].instrument.isDrumKit) {
            AppendNotes(voicing, Parse(part, ParseMelody, passage, voicing.lowestKey));
            return;
        }
        for (const auto& [drum, rhythm] : part.Entries()) {
            // Checked before the lookup, so that a wrong name is blamed on its place in the
            // recipe.
            if (!kDrumKeys.contains(drum)) {
                rhythm.Fail("there is no such drum");
            }
            AppendNotes(voicing, Parse(rhythm, ParseRhythm, passage, kDrumKeys.at(drum)));
        }
    }

    void AppendNotes(const Voicing& voicing, const std::vector<Note>& notes) {
        for (const Note& note : notes) {
            for (const int shift : voicing.stack) {
                _score.tracks[voicing.track].notes.push_back(
                    {_steps + note.start, note.length, note.key + shift, note.velocity});
            }
        }
    }

    Score _score;
    std::map<std::string, Voicing> _voicings;
    int _steps = 0;
};

void AppendSections(ScoreReader& reader, const Recipe& names, const Recipe& sections) {
    // Both an absent key and an empty list end here, so a piece needs at least one section in its
    // intro and in its loop.
    if (names.Items().empty()) {
        names.Fail("expected a list of sections");
    }
    for (const Recipe& name : names.Items()) {
        const Recipe section = sections[name.Text()];
        if (!section) {
            name.Fail("there is no such section");
        }
        // A section named twice is parsed again and lands later in time.
        reader.Append(section);
    }
}

}  // namespace

Score ReadPiece(const Recipe& recipe) {
    ScoreReader reader(recipe);
    AppendSections(reader, recipe["intro"], recipe["sections"]);
    // Has to be taken between the two calls, since the loop's length is whatever is added after
    // it.
    const int introSteps = reader.steps();
    AppendSections(reader, recipe["loop"], recipe["sections"]);
    return std::move(reader).Finish(introSteps);
}

Score ReadPhrase(const Recipe& recipe) {
    ScoreReader reader(recipe);
    reader.Append(recipe);
    const int steps = reader.steps();
    // The whole phrase counts as intro, which leaves 0 steps for the loop.
    return std::move(reader).Finish(steps);
}

}  // namespace zentrox::bake
