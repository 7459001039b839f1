#pragma once
// The simulator's command line needs a host: this one holds one A-101.dwg with limits of
// 420 x 297 in a 1600 x 900 view, and counts what the command line asks of it.
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/text.h"

namespace cadsim {

class FakeCommandHost : public CommandHost {
 public:
  struct Export {
    WString path;
    std::string version;
    int precision;
  };

  FakeCommandHost();
  Document* ActiveDocument() override { return &doc; }
  void ViewChanged(Document&) override { ++viewChanges; }
  void TextChanged() override { ++textChanges; }
  void ExportDxf(Document&, const WString& path, const std::string& version, int precision) override {
    exports.push_back({path, version, precision});
  }

  Document doc;
  int viewChanges = 0;
  int textChanges = 0;
  std::vector<Export> exports;
};

}  // namespace cadsim
