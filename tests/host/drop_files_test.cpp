// The shell's file-drop record that a file drag hands over: built with the system's wide
// conversion, so it is tested on Windows only, apart from the portable rules.
#include "host/file_drag.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vexo {
namespace {

TEST(DropFilesBlockTest, PathsAreWideWithBackslashesAndADoubleEnd) {
  const std::vector<uint8_t> block = dropFilesBlock({"C:/x/y.txt", "D:/\xC3\xA9"});
  uint32_t header[5];
  ASSERT_GE(block.size(), sizeof header);
  std::memcpy(header, block.data(), sizeof header);
  EXPECT_EQ(header[0], 20u);
  EXPECT_EQ(header[1], 0u);
  EXPECT_EQ(header[2], 0u);
  EXPECT_EQ(header[3], 0u);
  EXPECT_EQ(header[4], 1u);
  const std::u16string expected = u"C:\\x\\y.txt" + std::u16string(1, u'\0') + u"D:\\\u00e9" +
                                  std::u16string(2, u'\0');
  ASSERT_EQ(block.size(), 20 + expected.size() * 2);
  EXPECT_EQ(std::memcmp(block.data() + 20, expected.data(), expected.size() * 2), 0);
}

}  // namespace
}  // namespace vexo
