// The two faces compiled into the program (generated from the font files at build time).
#pragma once

#include <cstddef>

extern const unsigned char embeddedRegularFace[];
extern const std::size_t embeddedRegularFaceSize;
extern const unsigned char embeddedBoldFace[];
extern const std::size_t embeddedBoldFaceSize;
