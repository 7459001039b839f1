#include "core/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/dxf_writer.h"

namespace cadsim {
namespace {

constexpr std::size_t kHistoryLimit = 64 * 1024;  // characters kept, as the real history is bounded
constexpr std::size_t kViewStackLimit = 10;
constexpr char16_t kAcadVer[] = u"20.0s (LMS Tech)";

WString Ascii(const char* s) {
  WString out;
  while (*s) out += static_cast<char16_t>(static_cast<unsigned char>(*s++));
  return out;
}

WString FormatReal4(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return Ascii(buf);
}

bool IsOneOf(const WString& upper, std::initializer_list<const char16_t*> words) {
  WString plain = upper;
  if (!plain.empty() && plain[0] == u'_') plain.erase(0, 1);  // "_A": the language-neutral form
  for (const char16_t* w : words)
    if (plain == w) return true;
  return false;
}

}  // namespace

std::optional<double> ParseNumber(sm::WStringView text) {
  std::string ascii;
  for (char16_t c : text) {
    if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E')) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  if (!ascii.empty() && ascii[0] == '+') ascii.erase(0, 1);
  if (ascii.empty()) return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  if (ec != std::errc() || ptr != ascii.data() + ascii.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<Point> ParsePoint(sm::WStringView text) {
  std::vector<double> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(u',', start);
    auto part = ParseNumber(text.substr(start, comma == sm::WStringView::npos ? sm::WStringView::npos : comma - start));
    if (!part) return std::nullopt;
    parts.push_back(*part);
    if (comma == sm::WStringView::npos) break;
    start = comma + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  return Point{parts[0], parts[1]};
}

WString FormatPoint(Point p) { return FormatReal4(p.x) + u"," + FormatReal4(p.y); }

Document MakeDocument(WString name, std::shared_ptr<const Drawing> drawing, std::shared_ptr<const Scene> scene) {
  Document doc;
  doc.name = std::move(name);
  doc.drawing = drawing ? std::move(drawing) : std::make_shared<Drawing>();
  doc.scene = scene ? std::move(scene) : std::make_shared<Scene>(BuildScene(*doc.drawing));
  const Drawing& d = *doc.drawing;
  if (d.limMin && d.limMax) {
    doc.limMin = *d.limMin;
    doc.limMax = *d.limMax;
  } else if (d.extMin && d.extMax) {
    doc.limMin = *d.extMin;
    doc.limMax = *d.extMax;
  } else if (!doc.scene->extents.Empty()) {
    doc.limMin = doc.scene->extents.min;
    doc.limMax = doc.scene->extents.max;
  } else {
    doc.limMin = {0, 0};
    doc.limMax = {420, 297};
  }
  return doc;
}

void SetViewSize(Document& doc, int widthPx, int heightPx) {
  doc.view = Resize(doc.view, widthPx, heightPx);
  // Until the first zoom the view keeps showing everything: MDI children are created at a
  // default size and maximised only afterwards.
  if (!doc.previous.empty() || widthPx < 16 || heightPx < 16) return;
  if (auto all = AllRectangle(doc.limMin, doc.limMax, doc.scene->extents)) {
    doc.view = ZoomWindow(doc.view, all->min, all->max);
  }
}

CommandLine::CommandLine(CommandHost& host, Language language)
    : host_(host), texts_(TextsFor(language)), prompt_(texts_.commandPrompt) {}

void CommandLine::Type(sm::WStringView text) {
  for (char16_t c : text) {
    if (c == 3 || c == 27) {
      Cancel();
    } else if (c == u'\r') {
      EndInput();
    } else if (c == u' ' && !(pending_ && pending_->keepBlanks)) {
      EndInput();
    } else if (c == 8) {
      if (!typed_.empty()) typed_.pop_back();
    } else if (c >= 32 || c == u'\t') {
      typed_ += c;
    }
    // Other control characters, line feeds included, are not keys the command line takes.
  }
  host_.TextChanged();
}

void CommandLine::AddLine(const WString& line) {
  if (!history_.empty()) history_ += u"\r\n";
  history_ += line;
  if (history_.size() > kHistoryLimit) {
    std::size_t cut = history_.find(u"\r\n", history_.size() - kHistoryLimit);
    if (cut != WString::npos) history_.erase(0, cut + 2);
  }
}

void CommandLine::Cancel() {
  AddLine(prompt_ + typed_ + texts_.cancelled);
  typed_.clear();
  pending_.reset();
  suspended_.clear();
  prompt_ = texts_.commandPrompt;
}

void CommandLine::Ask(WString prompt, std::function<void(const WString&)> onInput, bool keepBlanks) {
  pending_ = Pending{std::move(prompt), keepBlanks, std::move(onInput)};
  prompt_ = pending_->prompt;
}

void CommandLine::Finish() {
  pending_.reset();
  if (!suspended_.empty()) {
    pending_ = std::move(suspended_.back());
    suspended_.pop_back();
    prompt_ = pending_->prompt;
  } else {
    prompt_ = texts_.commandPrompt;
  }
}

void CommandLine::EndInput() {
  WString input = typed_;
  typed_.clear();
  AddLine(prompt_ + input);
  host_.InputDone(prompt_, input);
  if (!pending_) {
    RunCommand(input);
    return;
  }
  // A transparent command ("'SETVAR") interrupts the prompt and comes back to it.
  if (!pending_->keepBlanks && input.size() > 1 && input[0] == u'\'') {
    suspended_.push_back(std::move(*pending_));
    pending_.reset();
    RunCommand(input);
    return;
  }
  auto handler = pending_->onInput;  // the handler may replace pending_
  pending_.reset();
  handler(input);
  if (!pending_) Finish();
}

void CommandLine::RunCommand(const WString& input) {
  WString name = sm::UpperAscii(input);
  if (!name.empty() && name[0] == u'\'') name.erase(0, 1);
  if (!name.empty() && name[0] == u'_') name.erase(0, 1);
  if (name.empty()) {
    Finish();
    return;
  }
  if (name == u"SETVAR") {
    Ask(texts_.setvarPrompt, [this](const WString& var) { Setvar(var); });
  } else if (name == u"ZOOM" || name == u"Z") {
    Zoom();
  } else if (name == u"DXFOUT") {
    DxfOut();
  } else if (name == u"LAYERPMODE") {
    Ask(CommandTexts::Fill(texts_.layerPModePrompt, {layerPMode_ ? texts_.on : texts_.off}),
        [this](const WString& answer) {
          WString a = sm::UpperAscii(answer);
          if (a == u"ON") layerPMode_ = true;
          else if (a == u"OFF") layerPMode_ = false;
        });
  } else if (name == u"REGEN" || name == u"REDRAW" || name == u"REGENALL") {
    if (Document* doc = host_.ActiveDocument()) host_.ViewChanged(*doc);
  } else {
    bool readOnly = false;
    if (VariableValue(name, &readOnly)) {
      Setvar(name);  // a variable's name works as a command of its own
    } else {
      AddLine(CommandTexts::Fill(texts_.unknownCommand, {input}));
    }
  }
  if (!pending_) Finish();
}

std::optional<WString> CommandLine::VariableValue(const WString& name, bool* readOnly) {
  Document* doc = host_.ActiveDocument();
  *readOnly = false;
  if (name == u"FILEDIA") return Ascii(std::to_string(fileDia_).c_str());
  if (name == u"CMDECHO") return Ascii(std::to_string(cmdEcho_).c_str());
  if (name == u"LIMMIN" && doc) return FormatPoint(doc->limMin);
  if (name == u"LIMMAX" && doc) return FormatPoint(doc->limMax);
  *readOnly = true;
  if (name == u"ACADVER") return WString(u"\"") + kAcadVer + u"\"";
  if (name == u"SCREENSIZE" && doc) return FormatPoint({double(doc->view.widthPx), double(doc->view.heightPx)});
  if (name == u"VIEWCTR" && doc) return FormatPoint(doc->view.center);
  if (name == u"VIEWSIZE" && doc) return FormatReal4(doc->view.unitsPerPixel * doc->view.heightPx);
  if (name == u"DWGNAME" && doc) return u"\"" + doc->name + u"\"";
  return std::nullopt;
}

bool CommandLine::SetVariable(const WString& name, const WString& value) {
  Document* doc = host_.ActiveDocument();
  if (name == u"FILEDIA" || name == u"CMDECHO") {
    if (value != u"0" && value != u"1") return false;
    (name == u"FILEDIA" ? fileDia_ : cmdEcho_) = value == u"1" ? 1 : 0;
    return true;
  }
  auto p = ParsePoint(value);
  if (!p || !doc) return false;
  (name == u"LIMMIN" ? doc->limMin : doc->limMax) = *p;
  return true;
}

void CommandLine::Setvar(const WString& var) {
  WString name = sm::UpperAscii(var);
  bool readOnly = false;
  auto value = VariableValue(name, &readOnly);
  if (!value) {
    AddLine(texts_.unknownVariable);
    return;
  }
  if (readOnly) {
    AddLine(texts_.ReadOnlyAnswer(name, *value));
    return;
  }
  Ask(texts_.NewValuePrompt(name, *value), [this, name](const WString& answer) {
    if (answer.empty()) return;  // Enter keeps the value
    if (!SetVariable(name, answer)) AddLine(texts_.invalidValue);
  });
}

void CommandLine::ZoomTo(const ViewState& view) {
  Document* doc = host_.ActiveDocument();
  if (!doc) return;
  doc->previous.push_back(doc->view);
  if (doc->previous.size() > kViewStackLimit) doc->previous.erase(doc->previous.begin());
  doc->view = view;
  host_.ViewChanged(*doc);
}

void CommandLine::Zoom() {
  Ask(texts_.zoomPrompt, [this](const WString& answer) {
    Document* doc = host_.ActiveDocument();
    if (!doc) return;
    WString a = sm::UpperAscii(answer);
    if (a.empty()) return;  // real-time zoom needs the mouse; nothing changes
    auto askSecondCorner = [this](Point first) {
      Ask(texts_.oppositeCorner, [this, first](const WString& second) {
        Document* d = host_.ActiveDocument();
        auto p2 = ParsePoint(second);
        if (!p2) {
          AddLine(texts_.pointRequired);
          return;
        }
        if (d) ZoomTo(ZoomWindow(d->view, first, *p2));
      });
    };
    if (auto p = ParsePoint(a)) {
      askSecondCorner(*p);
    } else if (IsOneOf(a, {u"A", u"ALL"})) {
      if (auto all = AllRectangle(doc->limMin, doc->limMax, doc->scene->extents)) ZoomTo(ZoomWindow(doc->view, all->min, all->max));
    } else if (IsOneOf(a, {u"E", u"EXTENTS"})) {
      if (!doc->scene->extents.Empty()) ZoomTo(ZoomWindow(doc->view, doc->scene->extents.min, doc->scene->extents.max));
    } else if (IsOneOf(a, {u"P", u"PRE", u"PREVIOUS"})) {
      if (doc->previous.empty()) {
        AddLine(texts_.noPreviousView);
        return;
      }
      doc->view = Resize(doc->previous.back(), doc->view.widthPx, doc->view.heightPx);
      doc->previous.pop_back();
      host_.ViewChanged(*doc);
    } else if (IsOneOf(a, {u"W", u"WINDOW"})) {
      Ask(texts_.firstCorner, [this, askSecondCorner](const WString& first) {
        if (auto p1 = ParsePoint(first)) askSecondCorner(*p1);
        else AddLine(texts_.pointRequired);
      });
    } else if (a.size() > 1 && a.back() == u'X' && a[a.size() - 2] != u'X') {
      auto factor = ParseNumber(sm::WStringView(a).substr(0, a.size() - 1));
      if (!factor) {
        AddLine(texts_.pointOrKeyword);
        Zoom();
      } else if (!(*factor > 0)) {
        AddLine(texts_.positiveNonZero);
      } else {
        ZoomTo(ZoomScale(doc->view, *factor));
      }
    } else if (auto scale = ParseNumber(a)) {
      // A bare number scales relative to the limits.
      if (*scale > 0) ZoomTo(ZoomScale(ZoomWindow(doc->view, doc->limMin, doc->limMax), *scale));
      else AddLine(texts_.positiveNonZero);
    } else {
      AddLine(texts_.pointOrKeyword);
      Zoom();  // the real prompt asks again
    }
  });
}

void CommandLine::DxfOut() {
  Document* doc = host_.ActiveDocument();
  if (!doc) {
    AddLine(texts_.noDrawing);
    return;
  }
  if (fileDia_ != 0) {
    // The real program opens its file dialog here and ignores typed text until it closes.
    AddLine(texts_.fileDialog);
    return;
  }
  WString base = doc->name;
  std::size_t dot = base.rfind(u'.');
  if (dot != WString::npos) base.erase(dot);
  Ask(CommandTexts::Fill(texts_.fileNamePrompt, {base + u".dxf"}),
      [this, base](const WString& answer) {
        WString path = answer.empty() ? base + u".dxf" : answer;
        if (!path.empty() && path.front() == u'"' && path.back() == u'"' && path.size() >= 2) path = path.substr(1, path.size() - 2);
        WString name = sm::FileNamePart(path);
        if (name.find(u'.') == WString::npos) path += u".dxf";
        DxfOutOptions(path, "AC1027", 16);
      },
      /*keepBlanks=*/true);
}

void CommandLine::DxfOutOptions(const WString& path, std::string version, int precision) {
  WString prompt = CommandTexts::Fill(texts_.precisionPrompt, {Ascii(std::to_string(precision).c_str())});
  Ask(prompt, [this, path, version, precision](const WString& answer) {
    WString a = sm::UpperAscii(answer);
    if (a == u"V" || a == u"_V") {
      Ask(texts_.versionPrompt, [this, path, version, precision](const WString& v) {
        std::string chosen = v.empty() ? "AC1027" : AcadVersionFor(v);
        if (chosen.empty()) {
          AddLine(texts_.invalidKeyword);
          chosen = version;
        }
        DxfOutOptions(path, chosen, precision);
      });
      return;
    }
    if (a == u"B" || a == u"O") {
      AddLine(texts_.optionUnsupported);
      DxfOutOptions(path, version, precision);
      return;
    }
    int digits = precision;
    if (!a.empty()) {
      auto n = ParseNumber(a);
      if (!n || *n < 0 || *n > 16 || std::floor(*n) != *n) {
        AddLine(texts_.precisionRange);
        DxfOutOptions(path, version, precision);
        return;
      }
      digits = static_cast<int>(*n);
    }
    if (Document* doc = host_.ActiveDocument()) host_.ExportDxf(*doc, path, version, digits);
  });
}

}  // namespace cadsim
