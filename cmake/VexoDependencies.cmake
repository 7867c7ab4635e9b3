# Imported targets for the libraries that scripts/bootstrap cross-builds into the
# dependency prefix, and GoogleTest built from Debian's sources.
set(VEXO_DEPS_PREFIX "${CMAKE_SOURCE_DIR}/.deps/prefix" CACHE PATH "Cross-built dependency prefix")

if(NOT EXISTS "${VEXO_DEPS_PREFIX}/lib/libcairo.a")
  message(FATAL_ERROR "No dependencies in ${VEXO_DEPS_PREFIX}: run scripts/bootstrap first.")
endif()

add_library(vexo_freetype STATIC IMPORTED GLOBAL)
set_target_properties(vexo_freetype PROPERTIES
  IMPORTED_LOCATION "${VEXO_DEPS_PREFIX}/lib/libfreetype.a"
  INTERFACE_INCLUDE_DIRECTORIES "${VEXO_DEPS_PREFIX}/include/freetype2"
  INTERFACE_LINK_LIBRARIES "z")

add_library(vexo_pixman STATIC IMPORTED GLOBAL)
set_target_properties(vexo_pixman PROPERTIES
  IMPORTED_LOCATION "${VEXO_DEPS_PREFIX}/lib/libpixman-1.a")

add_library(vexo_png STATIC IMPORTED GLOBAL)
set_target_properties(vexo_png PROPERTIES
  IMPORTED_LOCATION "${VEXO_DEPS_PREFIX}/lib/libpng16.a"
  INTERFACE_LINK_LIBRARIES "z")

add_library(vexo_cairo STATIC IMPORTED GLOBAL)
set_target_properties(vexo_cairo PROPERTIES
  IMPORTED_LOCATION "${VEXO_DEPS_PREFIX}/lib/libcairo.a"
  INTERFACE_INCLUDE_DIRECTORIES "${VEXO_DEPS_PREFIX}/include/cairo"
  INTERFACE_COMPILE_DEFINITIONS "CAIRO_WIN32_STATIC_BUILD=1"
  # cairo keeps its win32 backend even for image surfaces, so gdi32 and msimg32 follow it;
  # its PNG functions (used by tests for pictures) need libpng and zlib.
  INTERFACE_LINK_LIBRARIES "vexo_pixman;vexo_png;gdi32;msimg32")

# Header-only JSON parser, used by tests to read reports back. Only its own folder
# becomes visible, never the whole host include tree.
set(VEXO_JSON_INCLUDE "${CMAKE_BINARY_DIR}/nlohmann-include")
if(NOT EXISTS "${VEXO_JSON_INCLUDE}/nlohmann/json.hpp")
  file(COPY /usr/include/nlohmann DESTINATION "${VEXO_JSON_INCLUDE}")
endif()
add_library(vexo_json_parser INTERFACE)
target_include_directories(vexo_json_parser SYSTEM INTERFACE "${VEXO_JSON_INCLUDE}")

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
