// Reading JSON under caps: each cap holds while the text is read, and what is read keeps the text's order.

#include "services/protocol/json_value.h"

#include <gtest/gtest.h>

#include "services/protocol/account_json.h"

namespace zentrox::services {
namespace {

// Nested(3) gives `[[[]]]`, so the depth of the text equals the argument, and the innermost list
// is empty.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The comma goes before each entry but the first, so a count of 0 gives `[]` and ListOf(2, "7")
// gives `[7,7]`. The entry is put in as it stands and may itself be a list.
std::string ListOf(size_t count, const std::string& entry) {
    std::string list = "[";
    for (size_t i = 0; i < count; ++i) {
        list += (i ? "," : "") + entry;
    }
    return list + "]";
}

// ObjectOf(2) gives `{"k0":0,"k1":0}`. The keys are all different, so a cap on members meets
// exactly `count` of them.
std::string ObjectOf(size_t count) {
    std::string object = "{";
    for (size_t i = 0; i < count; ++i) {
        object += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    }
    return object + "}";
}

TEST(JsonValueTest, EachCapRefusesTheTextThatPassesIt) {
    // The caps are small enough to be met by texts that can be counted by eye, and most come in
    // pairs: one text exactly at the cap, which is read, and one just past it. `members` bounds
    // the entries of a list as well as those of an object: the list of six in the first case is
    // refused, the list of five in the second is read.
    const JsonLimits limits{.depth = 4, .members = 5, .values = 20, .textLength = 8, .keyLength = 4};
    struct Case {
        std::string text;
        JsonProblem problem;
    };
    // `values` counts the containers too. Three lists of four in a list make 1 + 3 + 12 = 16
    // values, within 20, while four of them make 1 + 4 + 16 = 21.
    for (const Case& test : {
             Case{R"({"a": [1, -2, 3.5, "x", true, null]})", JsonProblem::TooLarge},
             Case{R"({"a": [1, -2, 3.5, "x", true]})", JsonProblem::None},
             Case{Nested(4), JsonProblem::None},
             Case{Nested(5), JsonProblem::TooDeep},
             Case{ObjectOf(5), JsonProblem::None},
             Case{ObjectOf(6), JsonProblem::TooLarge},
             Case{R"(["12345678"])", JsonProblem::None},
             Case{R"(["123456789"])", JsonProblem::TooLarge},
             Case{R"({"abcd": 1})", JsonProblem::None},
             Case{R"({"abcde": 1})", JsonProblem::TooLarge},
             // 1 + 4 lists of 4: 21 values
             Case{ListOf(4, "[1,2,3,4]"), JsonProblem::TooLarge},
             Case{ListOf(3, "[1,2,3,4]"), JsonProblem::None},
             // The cap is met before the text breaks, so the rest is never read.
             Case{"[1,1,1,1,1,1, this is not JSON", JsonProblem::TooLarge},
             Case{"[1,1,1,1, this is not JSON", JsonProblem::NotJson},
             Case{"{} {}", JsonProblem::NotJson},
             Case{"[1,]", JsonProblem::NotJson},
             Case{"\"\xff\"", JsonProblem::NotJson},
             Case{"", JsonProblem::NotJson},
         }) {
        JsonValue value;
        EXPECT_EQ(ParseJson(test.text, value, limits), test.problem) << test.text;
    }
}

TEST(JsonValueTest, ValuesKeepTheirKindsAndObjectsTheirOrder) {
    JsonValue value;
    // The largest 64-bit unsigned number does not fit a signed one, so it shows that such a value
    // is kept exactly and not rounded into a floating-point number.
    ASSERT_EQ(ParseJson(R"({"b": -3, "a": [18446744073709551615, 2.5, "t", false, null], "b": {"c": {}}})", value),
              JsonProblem::None);
    ASSERT_EQ(value.kind, JsonValue::Kind::Object);
    // Both entries of the repeated key stay in `keys`; it is Find that picks the last of them.
    EXPECT_EQ(value.keys, (std::vector<std::string>{"b", "a", "b"}));
    // Find gives a null pointer for a key that is not there, as the last check of this test shows,
    // so it is dereferenced only for keys that the text holds.
    const JsonValue& list = *value.Find("a");
    ASSERT_EQ(list.items.size(), 5u);
    EXPECT_EQ(list.items[0].kind, JsonValue::Kind::Unsigned);
    EXPECT_EQ(list.items[0].unsignedInteger, 18446744073709551615u);
    EXPECT_EQ(list.items[1].kind, JsonValue::Kind::Number);
    EXPECT_EQ(list.items[1].number, 2.5);
    EXPECT_EQ(list.items[2].text, "t");
    EXPECT_EQ(list.items[3].kind, JsonValue::Kind::Boolean);
    EXPECT_EQ(list.items[4].kind, JsonValue::Kind::Null);
    // A repeated key means its last value, as a map read in order would hold.
    EXPECT_EQ(value.Find("b")->kind, JsonValue::Kind::Object);
    EXPECT_EQ(value.Find("b")->Find("c")->kind, JsonValue::Kind::Object);
    EXPECT_EQ(value.Find("z"), nullptr);
}

/// A value written out with its kinds, so that two readings compare whole.
std::string Described(const JsonValue& value) {
    // Each number is marked with its kind, so the same number read as two different kinds does not
    // compare equal. The default leaves the switch for objects and lists, which are written below
    // by one loop.
    switch (value.kind) {
        case JsonValue::Kind::Null:
            return "null";
        case JsonValue::Kind::Boolean:
            return value.boolean ? "true" : "false";
        case JsonValue::Kind::Integer:
            return "i" + std::to_string(value.integer);
        case JsonValue::Kind::Unsigned:
            return "u" + std::to_string(value.unsignedInteger);
        case JsonValue::Kind::Number:
            return "n" + std::to_string(value.number);
        case JsonValue::Kind::Text:
            return "'" + value.text + "'";
        default:
            break;
    }
    std::string described = value.kind == JsonValue::Kind::Object ? "{" : "[";
    // In an object `keys[i]` names `items[i]`; a list has no keys, so its entries are written
    // bare. `{"a":[true]}` comes out as `{a:[true,],}`.
    for (size_t i = 0; i < value.items.size(); ++i) {
        described += (i < value.keys.size() ? value.keys[i] + ":" : "") + Described(value.items[i]) + ",";
    }
    return described + (value.kind == JsonValue::Kind::Object ? "}" : "]");
}

TEST(JsonValueTest, FlatObjectsReadAsTheGeneralReaderReadsThem) {
    // Most requests are one object of plain texts, booleans and whole numbers, which are read without the general
    // reader; whatever is more, or breaks a cap or the grammar, is left to it, and must come out the same.
    const JsonLimits limits{.depth = 4, .members = 3, .values = 4, .textLength = 8, .keyLength = 4};
    // The expected outcome is not written beside a text, because the general reader supplies it. A
    // new case needs only its text, and one that a cap refuses, such as the first with its
    // seven-letter key, is as useful as one that is read.
    for (const std::string text : {
             R"({"titleId":"ZNTRX","deviceId":"a-device","createAccount":true})",
             " \t\r\n{ \"a\" : \"\" , \"\":false,\"a\":\"last\"}\n ",
             R"({})",
             R"({"n":0,"m":-0,"k":-12,"l":999999999999999999})",
             R"({"big":1234567890123456789,"neg":-1234567890123456789})",
             R"({"f":1.5,"e":1e3,"E":2E-1})",
             R"({"z":01})",
             R"({"z":-})",
             R"({"z":12a})",
             R"({"esc":"a\"b","u":"\u00e9"})",
             "{\"ctl\":\"a\tb\"}",
             "{\"utf\":\"\xc3\xa9\",\"bad\":\"\xff\"}",
             "\xef\xbb\xbf{\"bom\":true}",
             R"({"nul":null,"list":[1],"obj":{}})",
             R"({"t":truex})",
             R"({"t":tru})",
             R"({"a":true,})",
             R"({"a":true} {})",
             R"({"a":true)",
             R"({"a" true})",
             R"({a:true})",
             R"(["a"])",
             R"({"abcde":true})",
             R"({"a":"123456789"})",
             R"({"a":"12345678"})",
             R"({"a":1,"b":2,"c":3})",
             R"({"a":1,"b":2,"c":3,"d":4})",
         }) {
        JsonValue quick;
        JsonValue full;
        // This outcome is the reference: the quick way must agree on the kind of refusal too, not
        // only on whether the text is read.
        const JsonProblem problem = ParseJsonInFull(text, full, limits);
        ASSERT_EQ(ParseJson(text, quick, limits), problem) << text;
        // What a refused text leaves behind in the two values is not compared.
        if (problem == JsonProblem::None) {
            EXPECT_EQ(Described(quick), Described(full)) << text;
        }
    }
    // The caps on the values and the nesting hold for the smallest object too.
    for (const JsonLimits tight : {JsonLimits{.values = 0}, JsonLimits{.values = 1}, JsonLimits{.depth = 0}}) {
        JsonValue value;
        // The text holds two values, the object and its `true`, so a cap of 1 admits the object
        // and refuses the member. Either refusal passes here, TooLarge or TooDeep.
        EXPECT_NE(ParseJson(R"({"a":true})", value, tight), JsonProblem::None);
    }
}

TEST(AccountJsonTest, RequestsReadBackAsTheyWereWrittenAndCapsGiveTooLarge) {
    // The second text is twice kMaxTextLength long and must still be read, so that cap is not the
    // one that bounds a player's data.
    UpdateUserDataRequest data{.data = {{"Sav0", "first"}, {"System", std::string(kMaxTextLength * 2, 's')}}};
    UpdateUserDataRequest read;
    ServiceError error;
    ASSERT_TRUE(Decode(Encode(data), read, error)) << error.report;
    EXPECT_EQ(read.data, data.data);

    UpdateStatisticsRequest statistics;
    // The list is filled exactly to the cap. The check for 499 below rests on a cap of 1000, since
    // the last entry is 999 - 500, and has to change along with it.
    for (int i = 0; i < static_cast<int>(kMaxListLength); ++i) {
        statistics.statistics.push_back({.name = "S" + std::to_string(i), .value = i - 500});
    }
    UpdateStatisticsRequest statisticsRead;
    ASSERT_TRUE(Decode(Encode(statistics), statisticsRead, error)) << error.report;
    ASSERT_EQ(statisticsRead.statistics.size(), kMaxListLength);
    EXPECT_EQ(statisticsRead.statistics.back().value, 499);

    // One entry more than the cap must be refused as TooLarge, a code that a caller can tell from
    // that of a malformed request.
    statistics.statistics.push_back({.name = "OneTooMany", .value = 1});
    EXPECT_FALSE(Decode(Encode(statistics), statisticsRead, error));
    EXPECT_EQ(error.code, ErrorCode::TooLarge);

    LoginWithDeviceRequest login;
    // None of these keys need mean anything to a login: the number of members alone refuses the
    // object.
    EXPECT_FALSE(Decode(ObjectOf(kMaxListLength + 1), login, error));
    EXPECT_EQ(error.code, ErrorCode::TooLarge);
    // The object around the lists adds a level, so the text is one deeper than kMaxRequestDepth.
    // Too much nesting is answered as BadRequest, unlike too many entries.
    EXPECT_FALSE(Decode(R"({"deviceId": )" + Nested(kMaxRequestDepth) + "}", login, error));
    EXPECT_EQ(error.code, ErrorCode::BadRequest);
}

TEST(AccountJsonTest, AnErrorAnswerReadsBackWhole) {
    const ServiceError sent = MakeError(ErrorCode::PriceMismatch, "The price is not the store's.",
                                        {{"price", {"must be 30"}}, {"itemId", {"a", "b"}}});
    const ServiceError read = DecodeError(EncodeError(sent));
    EXPECT_EQ(read.code, sent.code);
    // MakeError was given only the code, so the name comes from the code.
    EXPECT_EQ(read.name, "PriceMismatch");
    EXPECT_EQ(read.message, sent.message);
    EXPECT_EQ(read.details, sent.details);
    // Text that is no JSON, an error with a code of -1 and an error that is no object all read as
    // Unavailable, so the caller gets a usable code whatever answered.
    for (const char* unexpected : {"<html>", R"({"error": {"code": -1, "message": "m"}})", R"({"error": 5})"}) {
        EXPECT_EQ(DecodeError(unexpected).code, ErrorCode::Unavailable) << unexpected;
    }
}

}  // namespace
}  // namespace zentrox::services
