// libFuzzer target for reading answers out of the CAD program's texts and for the capture
// geometry built on the "SCREENSIZE" answer.
//
// Input: text fields separated by 0x1F (UTF-8; history, variable name, value, screen size),
// with the view rectangle and the thumbnail size taken from the last bytes. Beyond crashes
// and undefined behaviour it checks, for any input:
// - a value put into a prompt or a history line the way the CAD program writes it reads back;
// - answers come back trimmed, and a prompt's value never holds a "<";
// - a usable geometry has a viewport size and a finite zoom factor that is one of the two
//   ratios of thumbnail to viewport, and the zoom factor's text reads back within half a
//   thousandth.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/answer_parse.h"
#include "core/capture_geometry.h"
#include "core/text.h"

namespace {

using sm::WString;
using sm::WStringView;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Trimmed(WStringView s) { return s.empty() || (s.front() > 32 && s.back() > 32); }

bool Contains(WStringView s, WStringView part) { return s.find(part) != WStringView::npos; }

void CheckPrompt(WStringView text, WStringView value) {
  const WString found = sm::PromptValue(text);
  Check(Trimmed(found) && !Contains(found, u"<"));

  // "LIMMIN の新しい値を入力 <0.0000,0.0000>: " with whatever came before on the line.
  const WString expected = sm::TrimControls(value);
  if (Contains(value, u"<") || Contains(value, u">")) return;
  const WString prompt = WString(text) + u" の新しい値を入力 <" + WString(value) + u">: ";
  Check(sm::PromptValue(prompt) == expected);
}

void CheckHistory(WStringView history, WStringView name, WStringView value) {
  Check(Trimmed(sm::HistoryValue(name, history)));
  Check(Trimmed(sm::TextAfterLast(name, history)));

  // "NAME = value (読み込み専用)" as the last line naming the variable.
  if (name.empty() || Contains(name, u"\r") || Contains(name, u"\n")) return;
  if (Contains(value, u"=") || Contains(value, u"(")) return;
  const WString rest = u" = " + WString(value) + u" (読み込み専用)";
  if (Contains(rest, name)) return;
  const WString text = WString(history) + u"\r\n" + WString(name) + rest;
  Check(sm::TextAfterLast(name, text) == sm::TrimControls(rest));
  Check(sm::HistoryValue(name, text) == sm::TrimControls(value));
}

void CheckQuery(WStringView name) {
  const WString query = sm::SysVarQuery(name);
  Check(!query.empty() && query.back() == u'\r' && Contains(query, name));
}

void CheckGeometry(WStringView screenSize, const sm::ViewRect& view, std::int32_t bmpW, std::int32_t bmpH) {
  const auto g = sm::ComputeCaptureGeometry(view, screenSize, bmpW, bmpH);
  if (!g) return;
  Check(g->W != 0 && g->H != 0 && bmpW > 0 && bmpH > 0);
  Check(std::isfinite(g->F) && g->F != 0);
  // The factor is one of the two ratios of thumbnail to viewport, never something between.
  Check(g->F == static_cast<double>(bmpW) / g->W || g->F == static_cast<double>(bmpH) / g->H);
  const WString command = sm::FactorZoomCommand(g->F);
  Check(command.size() > 8 && command.substr(command.size() - 2) == u"X\r");
}

void CheckZoomFactorText(double factor) {
  const WString text = sm::FormatZoomFactor(factor);
  if (!std::isfinite(factor)) {
    Check(text == (std::isnan(factor) ? u"nan" : factor < 0 ? u"-inf" : u"inf"));
    return;
  }
  const auto dot = text.find(u'.');
  Check(dot != WString::npos && text.size() - dot == 4);
  const auto back = sm::ParseDecimal(text);
  Check(back.has_value());
  // A factor is a thumbnail size over a viewport size, both 32-bit integers: within that
  // range the text is the value to the thousandth. Beyond it only 16 significant digits
  // are kept (the largest doubles then read back as infinity). The thousandth is rounded
  // from the 15-digit decimal form, and the difference is taken in doubles: both add an
  // error that grows with the value (at 16010100.1615 the two are 0.0005000006 apart).
  if (std::fabs(factor) <= 4294967296.0) Check(std::fabs(*back - factor) <= 0.0005 + std::fabs(factor) * 1e-14);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  sm::ViewRect view;
  view.left = provider.ConsumeIntegral<std::int32_t>();
  view.top = provider.ConsumeIntegral<std::int32_t>();
  view.right = provider.ConsumeIntegral<std::int32_t>();
  view.bottom = provider.ConsumeIntegral<std::int32_t>();
  const auto bmpW = provider.ConsumeIntegral<std::int32_t>();
  const auto bmpH = provider.ConsumeIntegral<std::int32_t>();
  const double factor = provider.ConsumeFloatingPoint<double>();
  const std::string bytes = provider.ConsumeRemainingBytesAsString();

  std::vector<WString> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() || bytes[i] == '\x1F') {
      fields.push_back(sm::FromUtf8(std::string_view(bytes).substr(start, i - start)));
      start = i + 1;
    }
  }
  fields.resize(std::max<std::size_t>(fields.size(), 4));
  const WString& history = fields[0];
  const WString& name = fields[1];
  const WString& value = fields[2];
  const WString& screenSize = fields[3];

  CheckPrompt(history, value);
  CheckHistory(history, name, value);
  CheckQuery(name);

  // The capture reads "SCREENSIZE" out of the history and builds the geometry on it.
  CheckGeometry(screenSize, view, bmpW, bmpH);
  CheckGeometry(sm::HistoryValue(u"SCREENSIZE", history), view, bmpW, bmpH);
  CheckGeometry(sm::HistoryValue(u"SCREENSIZE", history + u"\r\nSCREENSIZE = " + screenSize + u" (読み込み専用)"),
                view, bmpW, bmpH);
  if (const auto parsed = sm::ParseDecimal(value)) Check(!std::isnan(*parsed));

  CheckZoomFactorText(factor);
  for (const WString& field : fields) {
    if (const auto parsed = sm::ParseDecimal(field); parsed && std::isfinite(*parsed)) CheckZoomFactorText(*parsed);
  }
  return 0;
}
