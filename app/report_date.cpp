// The report date and its freezing for the length of one action.
#include "app/report_date.h"

#include <cstdio>

namespace vexospende {

std::string utcDateText(std::chrono::system_clock::time_point when) {
  // Civil-date arithmetic cannot fail, unlike gmtime, which returns null for some times.
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(when)};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

std::string reportDate(const Donation& record) {
  if (record.dateFn) return record.dateFn();
  return utcDateText(std::chrono::system_clock::now());
}

FrozenReportDate::FrozenReportDate(Donation& record)
    : record_(record), date_(reportDate(record)) {
  // Swapping cannot throw, so the record never ends up without its own date source.
  std::function<std::string()> frozen = [date = date_] { return date; };
  ownDateFn_.swap(record_.dateFn);
  record_.dateFn.swap(frozen);
}

FrozenReportDate::~FrozenReportDate() { record_.dateFn.swap(ownDateFn_); }

}  // namespace vexospende
