/*
 * Command-line tool that draws the subjects it is given and saves them as one PNG. The options
 * fill a CommandLine, whose shot serves as the pattern for every picture drawn. View goes through
 * the subjects in order, loading picture files and expanding the others into ids, each drawn once
 * per combination of yaw and time. The sheet is saved only after the last picture is ready, so an
 * exception on the way leaves the output unwritten.
 */
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/render/studio/studio.h"
#include "view/contact_sheet.h"

namespace zentrox {
namespace {

// Serves as both the background of the shots and the filling of unused cells, so that the two
// blend.
constexpr Pixel kPaper{38, 43, 56, 255};

struct CommandLine {
    std::vector<std::string> subjects;
    std::string output = "view.png";
    std::vector<float> yaws;
    std::vector<float> times;
    // Zero means that View chooses the number; the option itself accepts only positive ones.
    int columns = 0;
    Shot shot{.size = {640, 480},
              .background = Color{kPaper.r / 255.0f, kPaper.g / 255.0f, kPaper.b / 255.0f},
              .floor = true};
};

// The callback keeps a reference to `point` and writes to it during parsing, so the point must
// still exist then. The three numbers come as one argument, such as `1,2,3`.
void AddPoint(CLI::App& app, const std::string& name, auto& point, const std::string& help) {
    const auto set = [&point](const std::array<float, 3>& axes) { point = Vector3{axes[0], axes[1], axes[2]}; };
    app.add_option_function<std::array<float, 3>>(name, set, help)->delimiter(',');
}

// Binds each option to a field of `line`, which CLI11 fills in when it parses. Fields whose option
// is not given keep their defaults.
void DescribeOptions(CLI::App& app, CommandLine& line) {
    Shot& shot = line.shot;
    app.add_option("subjects", line.subjects,
                   "Ids of templates, scenes or models. FOLDER/ is all below it; a PNG or JPEG file is pasted as it is")
        ->required();
    app.add_option("-o,--output", line.output, "The PNG file to write")->capture_default_str();
    app.add_option("--size", shot.size, "Of each picture, as WIDTHxHEIGHT")->delimiter('x');
    app.add_option("--columns", line.columns, "Pictures in each row of the sheet")->check(CLI::PositiveNumber);

    app.add_option("--yaw", line.yaws, "Degrees round from the front. A list gives a picture for each")->delimiter(',');
    app.add_option("--pitch", shot.pitch, "Degrees up from level");
    app.add_option("--roll", shot.roll, "Degrees about the line of sight");
    app.add_option("--zoom", shot.zoom, "At 1 the subject just fits");
    app.add_option("--fov", shot.fieldOfView, "The vertical field of view, in degrees");
    AddPoint(app, "--eye", shot.eye, "X,Y,Z of the camera, in place of the angles");
    AddPoint(app, "--target", shot.target, "X,Y,Z that --eye looks at");

    app.add_option("--time", line.times, "Seconds of particles. A list gives a picture for each")->delimiter(',');
    app.add_option("--materials", shot.materials, "For a model: ids, in the order of its slots")->delimiter(',');
    // The `!` makes this a negated flag: giving it sets `floor` to false.
    app.add_flag("!--no-floor", shot.floor, "Leaves out the floor");
}

/// A folder stands for its templates or, if it has none, its models.
std::vector<std::string> Expand(const std::string& subject) {
    // Without a closing slash the subject is taken as an id and is not looked up here.
    if (!subject.ends_with('/')) {
        return {subject};
    }
    std::vector<std::string> ids = Assets::List(subject, ".template.json");
    if (ids.empty()) {
        ids = Assets::List(subject, ".glb");
    }
    if (ids.empty()) {
        throw DataError("there are no templates or models in " + subject);
    }
    return ids;
}

/// One shot for each of the yaws and times that were asked for.
std::vector<Shot> VariationsOf(const CommandLine& line) {
    std::vector<Shot> shots;
    // Yaw is the outer loop: yaws 0,90 with times 1,2,3 give six shots, the first three at yaw 0.
    // An empty list still makes one pass, with the yaw left unset rather than 0 and the time at
    // 0.25.
    for (size_t yaw = 0; yaw < std::max<size_t>(line.yaws.size(), 1); ++yaw) {
        for (const float time : line.times.empty() ? std::vector{0.25f} : line.times) {
            Shot& shot = shots.emplace_back(line.shot);
            shot.time = time;
            shot.yaw = line.yaws.empty() ? std::nullopt : std::optional(line.yaws[yaw]);
        }
    }
    return shots;
}

// Goes by the extension alone, in lower case, without opening the file.
bool IsPictureFile(const std::string& subject) {
    const std::string extension = std::filesystem::path(subject).extension().string();
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

void View(const CommandLine& line) {
    std::vector<Picture> pictures;
    for (const std::string& subject : line.subjects) {
        if (IsPictureFile(subject)) {
            std::optional<Picture> picture = Picture::Load(subject);
            if (!picture) {
                throw std::runtime_error("cannot read the picture " + subject);
            }
            // The sheet takes its cell size from the first picture, so a loaded file has to match
            // it.
            if (!pictures.empty() &&
                (picture->width() != pictures.front().width() || picture->height() != pictures.front().height())) {
                throw std::runtime_error(subject + " is not the size of the first picture");
            }
            // The number is the picture's place on the sheet, counted from 1. An id drawn in
            // several variations prints only the place of its first, so with four variations each,
            // two ids print 1 and 5.
            std::cout << pictures.size() + 1 << ": " << subject << '\n';
            pictures.push_back(*std::move(picture));
            continue;
        }
        for (const std::string& id : Expand(subject)) {
            std::cout << pictures.size() + 1 << ": " << id << '\n';
            for (Shot& shot : VariationsOf(line)) {
                shot.subject = id;
                pictures.push_back(Within(id, [&shot] { return TakePicture(shot); }));
            }
        }
    }
    // The default is a nearly square sheet: for 5 pictures the root is about 2.24, which gives 3
    // columns and 2 rows.
    const int columns = line.columns > 0 ? line.columns : CeilToInt(std::sqrt(static_cast<float>(pictures.size())));
    if (!MakeContactSheet(pictures, columns, kPaper).Save(line.output)) {
        throw std::runtime_error("cannot write " + line.output);
    }
}

}  // namespace
}  // namespace zentrox

int main(int argc, char** argv) {
    using namespace zentrox;
    try {
        CLI::App app("Draws baked models, templates and scenes to a PNG file; several make a contact sheet");
        CommandLine line;
        DescribeOptions(app, line);
        // On a parse error or `--help` this macro prints the message and returns from main with
        // CLI11's own exit code.
        CLI11_PARSE(app, argc, argv);
        View(line);
    } catch (const std::exception& error) {
        Log::Error("{0}", error.what());
    }
    // The result rests on the log's error count and not on the catch alone, so an error that was
    // counted without being thrown also makes the run fail.
    return Log::errorCount() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
