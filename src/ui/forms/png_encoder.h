#pragma once
// A picture encoded as PNG through the Windows imaging codecs (WIC), into memory, so that
// the caller writes the file as it writes any other.
#include <windows.h>

#include <string>

namespace sm::forms {

// Encodes the 32-bit top-down pixels (B, G, R, unused) of width x height into png.
// Initialises COM on the calling thread for the time it needs it. False with a reason in
// error when a step fails.
bool EncodePng(const BYTE* pixels, int width, int height, std::string& png, std::string& error);

}  // namespace sm::forms
