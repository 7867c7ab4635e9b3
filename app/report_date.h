// The date written into the reports and the report file names, and a way to hold it
// fixed while one action builds several of them.
#pragma once

#include "app/donation.h"

#include <chrono>
#include <functional>
#include <string>

namespace vexospende {

// The calendar date in UTC of `when`, as year-month-day ("2024-03-09").
std::string utcDateText(std::chrono::system_clock::time_point when);

// The record's `dateFn` result when it has one, else today's UTC date.
std::string reportDate(const Donation& record);

// Takes the report date once and makes the record answer with it until the scope
// ends, then gives the record back its own date source. One save or mail builds a file
// name and two reports; across UTC midnight they would otherwise disagree.
class FrozenReportDate {
 public:
  explicit FrozenReportDate(Donation& record);
  ~FrozenReportDate();
  FrozenReportDate(const FrozenReportDate&) = delete;
  FrozenReportDate& operator=(const FrozenReportDate&) = delete;

  const std::string& date() const { return date_; }

 private:
  Donation& record_;
  std::string date_;
  std::function<std::string()> ownDateFn_;
};

}  // namespace vexospende
