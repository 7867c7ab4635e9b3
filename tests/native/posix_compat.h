// The Windows runtime's environment call as the tests use it, for the native build.
#pragma once

#ifndef _WIN32
#include <cstdlib>

// Windows keeps no empty values: an empty assignment removes the variable there too.
inline int _putenv_s(const char* name, const char* value) {
  return value[0] != '\0' ? setenv(name, value, 1) : unsetenv(name);
}
#endif
