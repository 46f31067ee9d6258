#pragma once

#include <string_view>
#include <vector>

// The text notation of scores; docs/sound.md teaches it. Whatever cannot be read throws std::invalid_argument.

namespace zentrox::bake {

/// Time in a score is counted in steps, which are sixteenth notes.
constexpr int kStepsPerBeat = 4;

struct Note {
    int start = 0;   ///< steps
    int length = 1;  ///< steps
    int key = 0;     ///< MIDI number: middle C, "c4", is 60
    int velocity = 0;
};

struct Chord {
    int root = 0;                ///< semitones above C
    std::vector<int> intervals;  ///< semitones above the root: the root itself, third, fifth and any seventh
};

/// The stretch of music that a pattern is repeated to fill.
struct Passage {
    int bars = 1;
    int stepsPerBar = 4 * kStepsPerBeat;
    std::vector<Chord> chords;  ///< spread evenly over the bars

    int steps() const { return bars * stepsPerBar; }
};

/// "c4", "f#2", "bb3".
int ParseKey(std::string_view name);

/// "Em C D7 Bsus".
std::vector<Chord> ParseChords(std::string_view names);

/// "e4:2 g4 r:4 b4+e5:8! | 1:2 5 8 3 *:8": keys, rests, and tones of the current chord, whose root is taken from
/// the octave that begins at `lowestKey`.
std::vector<Note> ParseMelody(std::string_view pattern, const Passage& passage, int lowestKey);

/// "X... x.o. | ....": one character a step, for an accent, a stroke, a soft stroke or nothing.
std::vector<Note> ParseRhythm(std::string_view pattern, const Passage& passage, int key);

}  // namespace zentrox::bake
