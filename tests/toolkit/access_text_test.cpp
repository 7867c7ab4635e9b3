/*
 * Tests translateText, which runs text through the global translator when one is set, and
 * isPlainNumber, which decides which texts count as numbers and stay untranslated. The fixture
 * clears the translator after each test.
 */
#include "toolkit/access_text.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

class TranslateText : public ::testing::Test {
 protected:
  void TearDown() override { setTranslator(nullptr); }
};

TEST_F(TranslateText, WithoutTranslatorTextsPassThrough) {
  EXPECT_EQ(translateText("Start"), "Start");
}

TEST_F(TranslateText, PlainNumbersAreNeverTranslated) {
  // Numbers and the empty string bypass the translator, while a number joined with a unit is
  // translated as a whole.
  setTranslator([](const std::string& t) { return "<" + t + ">"; });
  EXPECT_EQ(translateText("12.5"), "12.5");
  EXPECT_EQ(translateText("-3"), "-3");
  EXPECT_EQ(translateText(""), "");
  EXPECT_EQ(translateText("Start"), "<Start>");
  EXPECT_EQ(translateText("5 dB"), "<5 dB>");
}

TEST(PlainNumber, RecognisesSignedDigitsWithSeparatorsOnly) {
  struct Case {
    const char* text;
    bool plain;
  };
  // A leading sign must be followed by a digit. Digits may then continue with dot or comma
  // separators, and a trailing separator is accepted. Exponents, letters, spaces, a doubled sign
  // or a bare sign are rejected.
  const Case cases[] = {{"-12", true}, {"+5", true},  {"1.5", true},  {"3,5", true},
                        {"7", true},   {"-", false},  {"+", false},   {"1e5", false},
                        {"x1", false}, {"", false},   {"5 dB", false}, {"-.5", false},
                        {"1.", true},  {"--1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isPlainNumber(c.text), c.plain);
  }
}

}  // namespace
}  // namespace vexo
