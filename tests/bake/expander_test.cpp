/*
 * Feeds small YAML sources to Expand and compares the resulting JSON, or the error message, with
 * what is expected. Result does both, so a table can mix values and failures in the same string
 * form. Tests that need included files write them to the folder first, since Expand finds them
 * through the library over that folder.
 */
#include "bake/yaml/expander.h"

#include <gtest/gtest.h>

#include "content_folder.h"

namespace zentrox::bake {
namespace {

class Expanding : public testing::Test {
protected:
    /// The expansion as JSON, or the error.
    std::string Result(const std::string& yaml) {
        _folder.Write("main.data.yaml", yaml);
        // Each call overwrites the main file, so it takes a new library rather than one that may
        // have read the earlier text.
        SourceLibrary library(_folder.content());
        try {
            return Expand(library, "main.data.yaml").value.dump();
        } catch (const BakeError& error) {
            return error.what();
        }
    }

    ContentFolder _folder;
};

TEST_F(Expanding, EvaluatesExpressionsWhereverTheyStand) {
    // In the first case -1 % 4 counts as 3, with the sign of the divisor, so 7 - 3 gives 4. Names
    // in a branch that is not taken, such as missing, raise no error. A doubled dollar sign yields
    // one, and one before a digit stays as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"${1 + 2 * 3 - -1 % 4}", "4"},
        {"${0.1 * 3}", "0.3"},
        {"${[1, 2, 3] * 2 + leg.tip}", "[2,5,8]"},
        {"$leg.tip.z", "2"},
        {"${leg.tip[-1] > 1 ? 'long' : missing}", R"("long")"},
        {"${leg.knee.x ?? 7}", "7"},
        {"${false && missing || !0}", "true"},
        {"$name.png costs $$${n + 1} or $4", R"("pier.png costs $4 or $4")"},
        {"${rotate([0, 0, 1], [0, 90, 0])}", "[1,0,0]"},
        {"${rotate([0, 0, 5], look([3, -4, 0]))}", "[3,-4,0]"},
        {"${round(unturn(turn([10, 20, 30], [40, 50, 60]), [40, 50, 60]))}", "[10,20,30]"},
        {"${mix('#000000', '#ff8040', 0.5)}", R"("#804020")"},
        {"'12'", R"("12")"},
        {"No", R"("No")"},
    };
    for (const auto& [source, expected] : cases) {
        EXPECT_EQ(Result("let: {n: 3, name: pier, leg: {tip: [0, 1, 2]}}\nyield: [" + source + "]"),
                  "[" + expected + "]");
    }
}

TEST_F(Expanding, RepeatsAndDropsItemsAndEntries) {
    // A count of 2 runs i over 0 and 1, and side_index is the position in the list: R with i = 1
    // gives 1 * 10 + 1 = 11. LegR0 is absent because its condition fails.
    EXPECT_EQ(Result(R"(
Leg$side$i: {for: {side: [L, R], i: 2}, if: ${i > 0 || side == 'L'}, x: ${side_index * 10 + i}}
row: [a, {for: {i: 2}, splice: [$i, gap]}, {if: false}]
squares: {for: {i: [2, 3]}, let: {square: ${i * i}}, yield: $square}
)"),
              R"({"LegL0":{"x":0},"LegL1":{"x":1},"LegR1":{"x":11},"row":["a",0,"gap",1,"gap"],"squares":[4,9]})");
}

TEST_F(Expanding, MergesIncludesUnderLocalKeys) {
    _folder.Write("theme.part.yaml", "accent: red");
    _folder.Write("props/post.template.yaml", R"(
let: {include: theme}
params: {size: {width: 1, height: 2}, top: ${size.height * 2}}
bundle: props
shape: {size: $size, top: $top, color: $accent, shadow: true}
)");
    // The given height merges into the default size, leaving width 1, and top is worked out
    // afterwards as 5 * 2 = 10. A null drops the included key, and bundle does not appear in the
    // value.
    EXPECT_EQ(Result("{include: props/post, with: {size: {height: 5}}, shape: {shadow: null, solid: 1}}"),
              R"({"shape":{"size":{"width":1,"height":5},"top":10,"color":"red","solid":1}})");
}

TEST_F(Expanding, ErrorsNameTheFileAndLine) {
    _folder.Write("bad.part.yaml", "params: {a: 1}\nb: ${a / 0}");
    // Lines count from 1. A fault inside an included file is reported at its own place first,
    // followed by where it was included from.
    const std::pair<std::string, std::string> cases[] = {
        {"a: 1\nb: $c", "main.data.yaml:2: unknown name 'c'"},
        {"a: 1\na: 2", "main.data.yaml:2: the key 'a' is written twice"},
        {"a: 1\nb: [", "main.data.yaml:2: "},
        {"include: nothing", "main.data.yaml:1: there is no file 'nothing'"},
        {"include: main", "includes itself"},
        {"include: bad", "bad.part.yaml:2: the result is not a finite number in ${a / 0}\n    included from"},
        {"include: {}\nwith: {c: 1}", "main.data.yaml:2: no included file has the parameter 'c'"},
    };
    for (const auto& [source, expected] : cases) {
        EXPECT_PRED_FORMAT2(testing::IsSubstring, expected, Result(source));
    }
}

}  // namespace
}  // namespace zentrox::bake
