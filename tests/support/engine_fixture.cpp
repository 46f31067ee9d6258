/*
 * Runs a headless engine inside a GoogleTest fixture and lets a test advance it frame by frame.
 * The log listener is set up before the engine starts and fills two lists under one mutex. Errors
 * still listed when the fixture is destroyed fail the test.
 */
#include "tests/support/engine_fixture.h"

#include <fstream>

#include "engine/scene/object_builder.h"

namespace zentrox {
namespace {

MATCHER_P2(IsWithin, tolerance, of, "") { return Distance(arg, of) <= tolerance; }

}  // namespace

TemporaryFolder::TemporaryFolder() {
    // mkdtemp overwrites the six X's in place, so the path is held in a mutable string.
    std::string name = std::filesystem::temp_directory_path() / "zentrox-XXXXXX";
    if (!mkdtemp(name.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    _path = name;
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code the removal reports failure instead of throwing, which would end the
    // process from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path TemporaryFolder::Write(const std::string& name, std::string_view text) const {
    const std::filesystem::path file = _path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

EngineTest::EngineTest(LaunchOptions options)
    : _listener([this](LogLevel level, std::string_view line) {
          const std::scoped_lock lock(_logMutex);
          _lines.emplace_back(line);
          if (level == LogLevel::Error) {
              _errors.emplace_back(line);
          }
      }) {
    options.headless = true;
    if (options.dataFolder.empty()) {
        options.dataFolder = _dataFolder.path();
    }
    _engine.emplace(std::move(options));
}

EngineTest::~EngineTest() {
    // Destroying the engine first means that errors logged during its shutdown are checked too.
    _engine.reset();
    EXPECT_THAT(_errors, testing::IsEmpty()) << "the game logged errors";
}

void EngineTest::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        _engine->RunFrame();
    }
}

void EngineTest::RunSeconds(float seconds) { RunFrames(RoundToInt(seconds * Time::kFramesPerSecond)); }

void EngineTest::RunSteps(int count) {
    const int last = Time::stepCount() + count;
    // At a time scale of zero the loop gives up, since waiting for further steps might never end.
    while (Time::stepCount() < last && Time::scale() > 0) {
        RunFrames(1);
    }
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, float seconds) {
    // The condition is tested before each frame and once after the last, so zero seconds still
    // tests it once.
    for (int framesLeft = RoundToInt(seconds * Time::kFramesPerSecond); !condition(); --framesLeft) {
        if (framesLeft == 0) {
            return false;
        }
        RunFrames(1);
    }
    return true;
}

Ref<SceneObject> EngineTest::Spawn(std::string_view json, Ref<Transform> parent) {
    return ObjectBuilder::Spawn(Json::Parse(json), parent);
}

std::vector<std::string> EngineTest::TakeErrors() {
    const std::scoped_lock lock(_logMutex);
    // Taking the errors empties the list, so a test that expects them still passes the
    // destructor's check.
    return std::exchange(_errors, {});
}

int EngineTest::CountLogged(std::string_view text) const {
    const std::scoped_lock lock(_logMutex);
    // Counts lines, not occurrences: a line holding the text twice adds one.
    return static_cast<int>(
        std::ranges::count_if(_lines, [text](const std::string& line) { return line.find(text) != line.npos; }));
}

testing::Matcher<Vector3> IsNear(Vector3 expected, float tolerance) { return IsWithin(tolerance, expected); }

void PrintTo(const Vector3& vector, std::ostream* stream) {
    *stream << Format("({0}, {1}, {2})", vector.x, vector.y, vector.z);
}

}  // namespace zentrox
