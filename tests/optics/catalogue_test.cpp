// The catalogue rows and what choosing one changes in a design.
#include "optics/catalogue.h"

#include <gtest/gtest.h>

namespace lumepath {
namespace {

// A design as a file may hold it: its type names one row (or none) while
// its name, apertures and thickness are its own.
Design fileDesignOfType(std::int16_t prismType) {
    return {.objectiveDiameter = 60.0f,
            .objectiveFocalLength = 350.0f,
            .prismType = prismType,
            .prismName = "from the file",
            .frontAperture = 30.0f,
            .rearAperture = 31.0f,
            .prismThickness = 12.0f,
            .fieldStopDiameter = 27.0f,
            .stopDistance = 3.0f};
}

TEST(Catalogue, PrismsAndMirrorsFollowTheDesignKindRule) {
    for (int row = 1; row <= catalogueSize; ++row) {
        SCOPED_TRACE(row);
        const CatalogueEntry& entry = prismCatalogue[static_cast<std::size_t>(row - 1)];
        const Design design{.prismType = static_cast<std::int16_t>(row), .prismName = ""};
        EXPECT_EQ(isMirrorDesign(design), entry.thickness == 0.0f);
        EXPECT_NE(entry.name.front(), ' ');
        EXPECT_NE(entry.name.back(), ' ');
    }
    EXPECT_EQ(prismCatalogue[2].thickness, 34.6f);
    EXPECT_EQ(prismCatalogue[14].name, "3.1 in. mirror");
}

TEST(Catalogue, ChoosingARowSetsNameAperturesAndThicknessOnly) {
    Design design = fileDesignOfType(9);  // the 1.1 in. mirror
    applyCatalogueEntry(design);
    EXPECT_EQ(design.prismName, "1.1 in. mirror");
    EXPECT_EQ(design.frontAperture, 28.0f);
    EXPECT_EQ(design.rearAperture, 28.0f);
    EXPECT_EQ(design.prismThickness, 0.0f);
    EXPECT_EQ(design.objectiveDiameter, 60.0f);
    EXPECT_EQ(design.objectiveFocalLength, 350.0f);
    EXPECT_EQ(design.fieldStopDiameter, 27.0f);
    EXPECT_EQ(design.stopDistance, 3.0f);  // even though a mirror's limit would not allow it
    EXPECT_EQ(design.prismType, 9);
}

TEST(Catalogue, TypesOutsideTheTableLeaveTheDesignUnchanged) {
    for (const std::int16_t type :
         {std::int16_t{0}, std::int16_t{-5}, std::int16_t{16}, std::int16_t{32767}}) {
        SCOPED_TRACE(type);
        Design design = fileDesignOfType(type);
        applyCatalogueEntry(design);
        EXPECT_EQ(design.prismName, "from the file");
        EXPECT_EQ(design.frontAperture, 30.0f);
        EXPECT_EQ(design.rearAperture, 31.0f);
        EXPECT_EQ(design.prismThickness, 12.0f);
    }
}

}  // namespace
}  // namespace lumepath
