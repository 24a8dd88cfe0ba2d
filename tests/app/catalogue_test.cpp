// The catalogue rows and what choosing one changes in a design.
#include "app/catalogue.h"

#include <gtest/gtest.h>

namespace lumepath {
namespace {

// Checks the prism table and applyCatalogueEntry, which fills a design from the row its prismType
// names. The tests start from sampleDesign, whose name, apertures and thickness differ from those
// of row 9, so both a missing write and an unwanted one show up in the comparisons.
Design sampleDesign(std::int16_t prismType) {
    Design design;
    design.objectiveDiameter = 60.0f;
    design.objectiveFocalLength = 350.0f;
    design.prismType = prismType;
    design.prismName = "from the file";
    design.frontAperture = 30.0f;
    design.rearAperture = 31.0f;
    design.prismThickness = 12.0f;
    design.fieldStopDiameter = 27.0f;
    design.stopDistance = 3.0f;
    return design;
}

TEST(Catalogue, PrismsAndMirrorsFollowTheDesignKindRule) {
    for (int row = 1; row <= catalogueSize; ++row) {
        SCOPED_TRACE(row);
        // Catalogue rows count from 1 and the array from 0, so index 14 below is row 15.
        const CatalogueEntry& entry = prismCatalogue[static_cast<std::size_t>(row - 1)];
        Design design;
        design.prismType = static_cast<std::int16_t>(row);
        // Only prismType is set, so isMirrorDesign has to decide from the type alone, and its
        // answer must agree with the table, where a mirror is a row without glass thickness.
        EXPECT_EQ(isMirrorDesign(design), entry.thickness == 0.0f);
        EXPECT_EQ(entry.name.front() != ' ' && entry.name.back() != ' ', true);
    }
    EXPECT_EQ(prismCatalogue[2].thickness, 34.6f);
    EXPECT_EQ(prismCatalogue[14].name, "3.1 in. mirror");
}

TEST(Catalogue, ChoosingARowSetsNameAperturesAndThicknessOnly) {
    Design design = sampleDesign(9);  // from row 8, big Amici-34, to the 1.1 in. mirror
    applyCatalogueEntry(design);
    // Built from the same sample, so the fields not overwritten below stand for what must survive.
    Design expected = sampleDesign(9);
    expected.prismName = "1.1 in. mirror";
    expected.frontAperture = 28.0f;
    expected.rearAperture = 28.0f;
    expected.prismThickness = 0.0f;
    EXPECT_EQ(design.prismName, expected.prismName);
    EXPECT_EQ(design.frontAperture, expected.frontAperture);
    EXPECT_EQ(design.rearAperture, expected.rearAperture);
    EXPECT_EQ(design.prismThickness, expected.prismThickness);
    EXPECT_EQ(design.objectiveDiameter, expected.objectiveDiameter);
    EXPECT_EQ(design.objectiveFocalLength, expected.objectiveFocalLength);
    EXPECT_EQ(design.fieldStopDiameter, expected.fieldStopDiameter);
    EXPECT_EQ(design.stopDistance, 3.0f);  // even though a mirror's limit would not allow it
    EXPECT_EQ(design.prismType, 9);
}

TEST(Catalogue, TypesOutsideTheTableLeaveTheDesignUnchanged) {
    // 0 and 16 are the nearest types on either side of rows 1 to 15; 32767 is the largest the
    // field can hold.
    for (const std::int16_t type :
         {std::int16_t{0}, std::int16_t{-5}, std::int16_t{16}, std::int16_t{32767}}) {
        SCOPED_TRACE(type);
        Design design = sampleDesign(type);
        applyCatalogueEntry(design);
        EXPECT_EQ(design.prismName, "from the file");
        EXPECT_EQ(design.frontAperture, 30.0f);
        EXPECT_EQ(design.rearAperture, 31.0f);
        EXPECT_EQ(design.prismThickness, 12.0f);
    }
}

}  // namespace
}  // namespace lumepath
