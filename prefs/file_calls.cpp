// The table of file calls in use.
#include "prefs/file_calls.h"

namespace vexo {

FileCalls& fileCalls() {
    static FileCalls calls;
    return calls;
}

}  // namespace vexo
