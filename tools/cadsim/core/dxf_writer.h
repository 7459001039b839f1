#pragma once
// Writes a Drawing as the CAD program's DXFOUT does: ASCII, CR LF line ends, group codes
// right-aligned in three columns, texts in the system's ANSI code page for AC1018 and older,
// where a character that the code page cannot hold is written as "\U+XXXX" (its UTF-16
// code unit in four upper-case hex digits; one beyond U+FFFF as its two surrogates).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/dxf_model.h"

namespace cadsim {

// Turns text into the bytes of the code page named in WriteOptions::codePage; nothing
// when the code page cannot hold all of the text as it is.
using TextEncoder = std::function<std::optional<std::string>(sm::WStringView text)>;

struct WriteOptions {
  std::string version = "AC1018";     // $ACADVER; AC1021 and later always write UTF-8
  std::string codePage = "ANSI_1252"; // $DWGCODEPAGE, naming what `encode` produces
  TextEncoder encode;                 // empty: UTF-8
  int precision = 16;                 // decimal places of real numbers, 0..16
};

std::string WriteDxf(const Drawing& drawing, const WriteOptions& options = {});

// Padding that makes an export large (--pad-export): comment pairs (group 999) placed
// right after the line naming the ENTITIES section, so that a reader looking for the
// title block has to read through all of them.
constexpr std::size_t kCommentPairBytes = 128;
// Offset just after the line naming the ENTITIES section; npos when there is none.
std::size_t PaddingOffset(std::string_view dxf);
// bytes / kCommentPairBytes whole comment pairs, CR LF line ends.
std::string CommentPadding(std::size_t bytes);

// $ACADVER for a DXFOUT version answer ("2004" gives AC1018); empty when unknown.
std::string AcadVersionFor(sm::WStringView answer);

// A real number as the export writes it: at most `precision` decimals, trailing zeros
// dropped but one kept ("420.0", "0.1875").
std::string FormatReal(double value, int precision);

}  // namespace cadsim
