/*
 * Tests the rules a regulation can change, read through static getters, and the creature and
 * gadget records it lays over the catalogue. Text goes through Read, which only parses, then
 * through SetActiveRegulation, after which the getters and GetParam answer from it. With none
 * active, the getters give built-in values and GetParam gives null. The active regulation is
 * shared by the whole process, so the fixture clears it after each test.
 */
#include "online/regulation.h"

#include "creatures/creature_dictionary.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/core/format.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/catalogue/gadget_parameter.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

class RegulationTest : public GameTest {
protected:
    void TearDown() override {
        Regulation::SetActiveRegulation(nullptr);
        GameTest::TearDown();
    }

    static const PCParameter& Catalogued(eCreatureType type) {
        return *CreatureDictionary::Instance()->GetCreatureInfo(type)->parameter();
    }
};

TEST_F(RegulationTest, WithoutARegulationEveryRuleHasItsOwnValue) {
    EXPECT_EQ(Regulation::rankMatchTimeLimt(), 300);
    EXPECT_EQ(Regulation::boostDRatio(), 1);
    EXPECT_EQ(Regulation::hypInterval(), 0.5f);
    EXPECT_EQ(Regulation::spinStam(), 0.5f);
    EXPECT_EQ(Regulation::spinMode(), eSpinMode::None);
    EXPECT_TRUE(Regulation::moveInAir());
    EXPECT_FALSE(Regulation::gunGuardable());
    EXPECT_FALSE(Regulation::isApplyRegulationParam());
    EXPECT_EQ(Regulation::GetParam(eCreatureType::Zwi), nullptr);
}

TEST_F(RegulationTest, ARecordIsTheCataloguesWithTheRegulationsFieldsLaidOver) {
    const PCParameter& zwi = Catalogued(eCreatureType::Zwi);
    // Format turns each doubled brace into one and fills {0} and {1} with the catalogue's name key
    // and its mass plus 5. Every creature and gadget is JSON text inside a JSON string, hence the
    // escaped quotes.
    const std::string text = Format(R"({{"_version": "7", "_applyFlag": 4,
        "_battleOption": {{"_boostDRatio": 0, "_rankmatchTimelimit": 180, "_movInA": false}},
        "_serializedCreatures": ["{{\"_nameKey\": \"{0}\", \"_bodyMass\": {1}}}", "{{\"_nameKey\": \"NOBODY\"}}"],
        "_serializedGadgets": ["{{\"_gadgetType\": 1, \"_mass\": 7}}", "{{\"_gadgetType\": 1, \"_mass\": 9}}"]}})",
                                    zwi._nameKey, zwi._bodyMass + 5);
    const std::shared_ptr<const Regulation> regulation = Regulation::Read(text);
    ASSERT_TRUE(regulation);
    EXPECT_EQ(regulation->_creatures.size(), 1u) << "a name that no creature has is dropped";
    EXPECT_EQ(Regulation::activeRegulation(), nullptr) << "reading makes nothing active";

    Regulation::SetActiveRegulation(regulation);
    EXPECT_EQ(Regulation::boostDRatio(), 1) << "a stored 0 reads as 1";
    EXPECT_EQ(Regulation::rankMatchTimeLimt(), 180);
    EXPECT_FALSE(Regulation::moveInAir());
    ASSERT_TRUE(Regulation::isApplyRegulationParam()) << "local battles are in the flags";

    const AssetRef<PCParameter> regulated = Regulation::GetParam(eCreatureType::Zwi);
    ASSERT_TRUE(regulated);
    // The text names only the key and the mass, so the dash ratio must come from the catalogue.
    // The catalogue's own record stays as it was: zwi still refers to it and is 5 lighter.
    EXPECT_EQ(regulated->_bodyMass, zwi._bodyMass + 5);
    EXPECT_EQ(regulated->_dashRatio, zwi._dashRatio);
    EXPECT_EQ(regulated->_nameKey, zwi._nameKey);
    EXPECT_EQ(CreatureDictionary::Instance()->GetCreatureInfo(eCreatureType::Zwi)->playerParam(), regulated);
    EXPECT_EQ(Regulation::GetParam(eCreatureType::Lobster), nullptr);
    EXPECT_EQ(Regulation::GetParam(static_cast<eGadgetType>(1))->_mass, 7) << "the first text of a kind counts";
}

TEST_F(RegulationTest, OnlyTheContextsInItsFlagsAreChanged) {
    // The flags are bits: 3 is 1 + 2 and lacks the 4 that the test above uses for local battles.
    Regulation::SetActiveRegulation(Regulation::Read(R"({"_applyFlag": 3})"));
    EXPECT_FALSE(Regulation::isApplyRegulationParam()) << "online matches only";
    EXPECT_EQ(Regulation::GetParam(eCreatureType::Zwi), nullptr);
}

TEST_F(RegulationTest, TextThatIsNoRegulationIsRefused) {
    // In turn: nothing at all, an object cut short, a root that is a list, and a flag field that
    // holds text. Each gives null, and the four together leave four errors.
    for (const char* text : {"", "{", "[1, 2]", R"({"_applyFlag": "all"})"}) {
        EXPECT_EQ(Regulation::Read(text), nullptr) << text;
    }
    EXPECT_EQ(TakeErrors().size(), 4u);
}

}  // namespace
}  // namespace zentrox
