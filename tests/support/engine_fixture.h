#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/component.h"

namespace zentrox {

/// A folder that is removed with all that it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    /// Writes a file below the folder, and returns its path.
    std::filesystem::path Write(const std::string& name, std::string_view text) const;

private:
    std::filesystem::path _path;
};

/// A headless engine with an empty scene and a data folder of its own. The test fails if it logs an error that it does
/// not take with `TakeErrors`.
class EngineTest : public testing::Test {
protected:
    explicit EngineTest(LaunchOptions options = {});
    ~EngineTest() override;

    void RunFrames(int count);
    /// On the unscaled clock.
    void RunSeconds(float seconds);
    void RunSteps(int count);
    /// False when the time runs out first.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float seconds = 30);

    /// Makes an object from JSON in the form of a template file.
    Ref<SceneObject> Spawn(std::string_view json, Ref<Transform> parent = nullptr);

    /// A new object with one component.
    template <class T>
    Ref<T> Make(std::string name = "Object", Ref<Transform> parent = nullptr) {
        return SceneObject::Create(std::move(name), parent)->AddComponent<T>();
    }

    /// The errors logged since the last call.
    std::vector<std::string> TakeErrors();
    /// How many log lines, of any level, have held this text.
    int CountLogged(std::string_view text) const;

    const TemporaryFolder& dataFolder() const { return _dataFolder; }
    Engine& engine() { return *_engine; }

private:
    TemporaryFolder _dataFolder;
    mutable std::mutex _logMutex;
    std::vector<std::string> _lines;
    std::vector<std::string> _errors;
    Log::Listener _listener;
    std::optional<Engine> _engine;
};

/// For `EXPECT_THAT(position, IsNear(Vector3{1, 2, 3}))`.
testing::Matcher<Vector3> IsNear(Vector3 expected, float tolerance = 1e-3f);

void PrintTo(const Vector3& vector, std::ostream* stream);

}  // namespace zentrox
