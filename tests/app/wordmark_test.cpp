// The brand title made from a product name, and the wordmark drawn from it.
#include "app/brand/wordmark.h"

#include "tests/app/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TitleCase {
    const char* name;
    const char* input;
    const char* title;
};

class BrandTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(BrandTitle, PutsTheBrandWordInFrontOnce) {
    EXPECT_EQ(vexospende::brandTitle(GetParam().input), GetParam().title);
}

const TitleCase kTitleCases[] = {
    {"WithoutBrandWord", "Controller-Spende", "VEXO Controller Spende"},
    {"BrandWordAlone", "VEXO", "VEXO"},
    {"BrandWordAndBlank", "VEXO Controller", "VEXO Controller"},
    {"BrandWordAndUnderscore", "VEXO_Spende", "VEXO Spende"},
    {"LowerCaseBrandWordIsNotTheBrand", "vexo-spende", "VEXO vexo spende"},
    {"BrandWordRunOn", "VEXOLAB", "VEXO VEXOLAB"},
    {"Empty", "", "VEXO "},
};

INSTANTIATE_TEST_SUITE_P(Names, BrandTitle, ::testing::ValuesIn(kTitleCases), caseName);

} // namespace
