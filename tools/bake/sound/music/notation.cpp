/*
 * Turns the text of melodies, rhythms and chord names into notes and chords counted in steps. A
 * pattern is cut into words or marks, checked against the bar lines, and then repeated until it
 * fills its passage exactly. Melodies are read afresh on each repeat, because a chord degree
 * depends on the step at which it falls, while a rhythm is parsed once and its velocities are
 * cycled. Faults are thrown with the offending text quoted, so that a caller can add where it
 * stood.
 */
#include "bake/sound/music/notation.h"

#include <cctype>
#include <charconv>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

namespace zentrox::bake {
namespace {

constexpr int kOctave = 12;
constexpr int kAccentVelocity = 124;
constexpr int kPlainVelocity = 102;
constexpr int kSoftVelocity = 72;

[[noreturn]] void Reject(std::string_view text, std::string_view reason) {
    throw std::invalid_argument(fmt::format("'{}' {}", text, reason));
}

// The pieces are views into `text` and must not outlive it. Runs of separators yield no empty
// pieces, which lets callers look at the first character unchecked.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    std::size_t start = text.find_first_not_of(separators);
    while (start != std::string_view::npos) {
        const std::size_t end = text.find_first_of(separators, start);
        pieces.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
    return pieces;
}

std::vector<std::string_view> Words(std::string_view text) { return Split(text, " \n"); }

int ParseNumber(std::string_view digits, std::string_view word) {
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The end check refuses trailing characters, as in "4x"; empty and overflowing digits are
    // caught by the error code.
    if (error != std::errc() || end != digits.data() + digits.size() || number < 0) {
        Reject(word, "needs a whole number");
    }
    return number;
}

/// Takes a letter and any sharp or flat off the front of a name, and answers its semitones above C.
int TakePitchClass(std::string_view& name) {
    // A letter's index in this string is its semitone: c is 0, e is 4, f is 5 and b is 11. The
    // gaps stand for the black keys.
    constexpr std::string_view kScale = "c d ef g a b";
    const std::size_t letter = name.empty() ? kScale.npos : kScale.find(static_cast<char>(std::tolower(name.front())));
    if (letter == kScale.npos) {
        Reject(name, "does not begin with a letter from a to g");
    }
    name.remove_prefix(1);

    // "bb3" gives 11 - 1 = 10 and leaves "3". The result may leave the octave: "cb" is -1 and "b#"
    // is 12, which still land on the right key once an octave is added or folded.
    const int shift = name.starts_with('#') - name.starts_with('b');
    name.remove_prefix(shift != 0);
    return static_cast<int>(letter) + shift;
}

// The second remainder is needed because % keeps the sign of a negative dividend. Pitch 7 above a
// lowest key of 48 goes from -41 to -5 to 7, and answers 55.
int FoldIntoOctave(int pitch, int lowestKey) { return lowestKey + ((pitch - lowestKey) % kOctave + kOctave) % kOctave; }

/// Degrees 1, 3, 5 and 7 are the chord's own tones; adding 7 to one raises it by an octave.
int KeyOfDegree(std::string_view word, const Chord& chord, int lowestKey) {
    constexpr int kDegreesPerOctave = 7;
    const int degree = ParseNumber(word, word) - 1;
    const int inOctave = degree % kDegreesPerOctave;
    if (degree < 0 || inOctave % 2 != 0 || inOctave / 2 >= std::ssize(chord.intervals)) {
        Reject(word, "is not a tone of the chord");
    }
    // For Em from 48 up, the root folds to 52, so "5" gives 52 + 7 = 59 and "8" gives 52 + 12 =
    // 64. A "7" is refused above, as a triad has no fourth interval.
    return FoldIntoOctave(chord.root, lowestKey) + chord.intervals[inOctave / 2] + degree / kDegreesPerOctave * kOctave;
}

void CheckBarLine(std::string_view pattern, int step, const Passage& passage) {
    if (step % passage.stepsPerBar != 0) {
        Reject(pattern, fmt::format("has a bar line {} steps into bar {}", step % passage.stepsPerBar,
                                    step / passage.stepsPerBar + 1));
    }
}

void CheckFit(std::string_view pattern, int steps, const Passage& passage) {
    // Testing for 0 first guards the remainder against an empty pattern. A pattern longer than the
    // passage is refused too, since its remainder is the whole passage.
    if (steps == 0 || passage.steps() % steps != 0) {
        Reject(pattern, fmt::format("is {} steps long, which does not divide {}", steps, passage.steps()));
    }
}

class MelodyReader {
public:
    MelodyReader(const Passage& passage, int lowestKey) : _passage(passage), _lowestKey(lowestKey) {}

    std::vector<Note> Read(std::string_view pattern) && {
        ReadOnce(pattern);
        CheckFit(pattern, _step, _passage);
        // The fit check has shown that whole repeats end exactly on the passage's last step.
        while (_step < _passage.steps()) {
            ReadOnce(pattern);
        }
        return std::move(_notes);
    }

private:
    void ReadOnce(std::string_view pattern) {
        // Each repeat starts from one beat again, so it does not inherit the length of the
        // pattern's last word.
        _length = kStepsPerBeat;
        for (const std::string_view word : Words(pattern)) {
            if (word == "|") {
                CheckBarLine(pattern, _step, _passage);
            } else {
                ReadWord(word);
            }
        }
    }

    void ReadWord(std::string_view word) {
        const int velocity = word.ends_with('!')   ? kAccentVelocity
                             : word.ends_with('?') ? kSoftVelocity
                                                   : kPlainVelocity;
        // The stroke mark has to go before the length is parsed: "b4+e5:8!" becomes an accent,
        // then length 8, then two keys struck on the same step.
        word.remove_suffix(velocity != kPlainVelocity);

        const std::size_t colon = word.find(':');
        if (colon != word.npos) {
            _length = ParseNumber(word.substr(colon + 1), word);
        }
        for (const std::string_view name : Split(word.substr(0, colon), "+")) {
            for (const int key : KeysOf(name)) {
                _notes.push_back({_step, _length, key, velocity});
            }
        }
        _step += _length;
    }

    std::vector<int> KeysOf(std::string_view name) const {
        // This test comes before the one for letters, which would take the rest for a key name.
        if (name == "r") {
            return {};
        }
        if (std::isalpha(name.front())) {
            return {ParseKey(name)};
        }
        if (_passage.chords.empty()) {
            Reject(name, "needs the section to have chords");
        }

        // The chord at the word's first step holds for its whole length. With 4 chords over 32
        // steps, step 20 picks 20 * 4 / 32 = 2, the third chord. The remainder keeps the index in
        // range while an overlong pattern is still being read, before its fit is checked.
        const Chord& chord = _passage.chords[_step % _passage.steps() * _passage.chords.size() / _passage.steps()];
        if (name != "*") {
            return {KeyOfDegree(name, chord, _lowestKey)};
        }

        // Keeping every chord inside one octave makes its voices move by small steps.
        std::vector<int> keys;
        // From 48 up, C gives 48, 52 and 55, and F gives 53, 57 and 48, so the shared C stays in
        // place.
        for (const int interval : chord.intervals) {
            keys.push_back(FoldIntoOctave(chord.root + interval, _lowestKey));
        }
        return keys;
    }

    const Passage& _passage;
    int _lowestKey;
    int _step = 0;
    int _length = 0;  ///< of the last word, which the next one keeps unless it gives its own
    std::vector<Note> _notes;
};

}  // namespace

int ParseKey(std::string_view name) {
    std::string_view octave = name;
    const int pitchClass = TakePitchClass(octave);
    // "c4" gives 0 + (4 + 1) * 12 = 60.
    return pitchClass + (ParseNumber(octave, name) + 1) * kOctave;
}

std::vector<Chord> ParseChords(std::string_view names) {
    // The order of intervals matters, because degrees index into it: on a "sus" chord degree 3
    // plays the fourth.
    static const std::map<std::string_view, std::vector<int>> kQualities{
        {"", {0, 4, 7}},      {"m", {0, 3, 7}},      {"sus", {0, 5, 7}},      {"dim", {0, 3, 6}},
        {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}},
    };

    std::vector<Chord> chords;
    for (const std::string_view name : Words(names)) {
        std::string_view quality = name;
        const int root = TakePitchClass(quality);
        if (!kQualities.contains(quality)) {
            Reject(name, "is not a known chord");
        }
        chords.push_back({root, kQualities.at(quality)});
    }
    return chords;
}

std::vector<Note> ParseMelody(std::string_view pattern, const Passage& passage, int lowestKey) {
    return MelodyReader(passage, lowestKey).Read(pattern);
}

std::vector<Note> ParseRhythm(std::string_view pattern, const Passage& passage, int key) {
    static const std::map<char, int> kStrokes{
        {'X', kAccentVelocity}, {'x', kPlainVelocity}, {'o', kSoftVelocity}, {'.', 0}};

    std::vector<int> velocities;
    for (const char mark : pattern) {
        if (mark == '|') {
            CheckBarLine(pattern, std::ssize(velocities), passage);
        } else if (kStrokes.contains(mark)) {
            velocities.push_back(kStrokes.at(mark));
        } else if (!std::isspace(mark)) {
            Reject(pattern, "may only hold X, x, o, dots and bar lines");
        }
    }
    CheckFit(pattern, std::ssize(velocities), passage);

    std::vector<Note> notes;
    for (int step = 0; step < passage.steps(); ++step) {
        // A dot has velocity 0 and makes no note, yet it has taken its step.
        if (const int velocity = velocities[step % velocities.size()]) {
            notes.push_back({step, 1, key, velocity});
        }
    }
    return notes;
}

}  // namespace zentrox::bake
