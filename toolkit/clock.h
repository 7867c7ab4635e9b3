// The toolkit's one source of time: milliseconds of a monotonic clock. Double clicks, hover
// and tooltips read it; tests replace it so that timing is checked without sleeping.
#pragma once

#include <functional>

namespace vexo {

// Milliseconds since an arbitrary start; never goes back while the real clock is in use.
double nowMs();

// Replaces the clock; an empty function brings back the monotonic one.
void setClock(std::function<double()> clock);

}  // namespace vexo
