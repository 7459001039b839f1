// Inputs the fuzz targets of the core found, kept so that they stay fixed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/capture_geometry.h"

namespace sm {
namespace {

// Non-finite factors are written before the digit handling sees them: it would read past
// the C library's "inf" into uninitialised bytes and print whatever was there ("0.001").
TEST(FormatZoomFactorFound, NonFiniteFactorsAreWrittenAsPrintfWritesThem) {
  EXPECT_EQ(FormatZoomFactor(std::numeric_limits<double>::infinity()), u"inf");
  EXPECT_EQ(FormatZoomFactor(-std::numeric_limits<double>::infinity()), u"-inf");
  EXPECT_EQ(FormatZoomFactor(std::nan("")), u"nan");
  EXPECT_EQ(FactorZoomCommand(std::numeric_limits<double>::infinity()), u"\003ZOOM infX\r");
}

}  // namespace
}  // namespace sm
