// The report date: today's UTC date, a record's own date source, and one date held for
// the whole of an action.
#include "app/report_date.h"

#include "case_name.h"
#include "app/report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

namespace vexospende {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

// Pairs an instant, in seconds since 1970 UTC, with the date text expected for it.
struct DateCase {
  const char* name;
  long long secondsSinceEpoch;
  const char* date;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

// 86399 and 86400 fall on either side of the first midnight. -1 checks that a time before the
// epoch rounds down to the previous day rather than toward zero. 4102444800 is larger than
// 2147483647, so it checks that the date survives values beyond 32 bits.
const DateCase kDateCases[] = {
    {"Epoch", 0, "1970-01-01"},
    {"LastSecondOfADay", 86399, "1970-01-01"},
    {"FirstSecondOfTheNextDay", 86400, "1970-01-02"},
    {"LeapDay", 951782400, "2000-02-29"},
    {"BeforeTheEpoch", -1, "1969-12-31"},
    {"NewYear2038", 2145916800, "2038-01-01"},
    {"BeyondThirtyTwoBits", 4102444800, "2100-01-01"},
};

class UtcDate : public testing::TestWithParam<DateCase> {};

TEST_P(UtcDate, Text) {
  const DateCase& c = GetParam();
  EXPECT_EQ(utcDateText(system_clock::time_point(seconds(c.secondsSinceEpoch))), c.date);
}

INSTANTIATE_TEST_SUITE_P(Calendar, UtcDate, testing::ValuesIn(kDateCases),
                         caseName);

// The clock is read before and after reportDate, so a midnight crossing during the call is still
// accepted.
TEST(ReportDate, TodayInUtcWithoutADateSource) {
  const Donation record;
  const std::string before = utcDateText(system_clock::now());
  const std::string date = reportDate(record);
  const std::string after = utcDateText(system_clock::now());
  EXPECT_TRUE(std::regex_match(date, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"))) << date;
  EXPECT_TRUE(date == before || date == after) << date;
}

// A date source that moves to the next day at every call, as if each call crossed
// midnight.
std::function<std::string()> dayTickingSource(int& calls) {
  // The counter is captured by reference, so it must outlive the function. The first call gives
  // 2024-12-30 and the second 2024-12-31.
  return [&calls] { return "2024-12-" + std::to_string(30 + calls++); };
}

TEST(FrozenReportDate, OneActionSeesOneDate) {
  int calls = 0;
  Donation record;
  record.device = "Keys";
  record.dateFn = dayTickingSource(calls);
  {
    // While frozen lives, every date reader on the record gets the one date taken at construction:
    // the file stem, the JSON, the text and reportDate.
    const FrozenReportDate frozen(record);
    EXPECT_EQ(frozen.date(), "2024-12-30");
    EXPECT_EQ(fileStem(record), "vexo-controller-spende-Keys-2024-12-30");
    EXPECT_NE(record.toJson().find("\"date\": \"2024-12-30\""), std::string::npos);
    EXPECT_NE(record.toText().find("\nDate: 2024-12-30\n"), std::string::npos);
    EXPECT_EQ(reportDate(record), "2024-12-30");
  }
  // The source was called exactly once, even though five readers asked for the date.
  EXPECT_EQ(calls, 1);
  // The record has its own source back, with the state that source had.
  EXPECT_EQ(reportDate(record), "2024-12-31");
}

TEST(FrozenReportDate, NestedActionsKeepTheOuterDate) {
  int calls = 0;
  Donation record;
  record.dateFn = dayTickingSource(calls);
  {
    const FrozenReportDate mail(record);
    {
      // The inner freeze reuses the outer date and does not call the source again.
      const FrozenReportDate save(record);
      EXPECT_EQ(save.date(), mail.date());
    }
    EXPECT_EQ(reportDate(record), mail.date());
  }
  EXPECT_EQ(calls, 1);
}

TEST(FrozenReportDate, RecordWithoutASourceGetsNoneBack) {
  Donation record;
  {
    const FrozenReportDate frozen(record);
    // A record without a source gets one installed for the freeze, and it is removed again at the
    // end.
    EXPECT_TRUE(record.dateFn);
    EXPECT_EQ(reportDate(record), frozen.date());
  }
  EXPECT_FALSE(record.dateFn);
}

}  // namespace
}  // namespace vexospende
