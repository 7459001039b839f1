#pragma once
// The main window's bounds as the settings see them, with every assignment recorded in
// order ("Top=10"); it starts where the window system put a new window.
#include <string>
#include <vector>

#include "core/settings_file.h"

namespace sm::fake {

class FormBoundsRecorder : public FormBounds {
 public:
  WindowBounds b{100, 50, 763, 546};
  std::vector<std::string> log;

  std::int32_t Top() const override { return b.Top; }
  std::int32_t Left() const override { return b.Left; }
  std::int32_t Width() const override { return b.Width; }
  std::int32_t Height() const override { return b.Height; }
  void SetTop(std::int32_t v) override { Record("Top", b.Top, v); }
  void SetLeft(std::int32_t v) override { Record("Left", b.Left, v); }
  void SetWidth(std::int32_t v) override { Record("Width", b.Width, v); }
  void SetHeight(std::int32_t v) override { Record("Height", b.Height, v); }

 private:
  void Record(const char* name, std::int32_t& field, std::int32_t value) {
    field = value;
    log.push_back(std::string(name) + "=" + std::to_string(value));
  }
};

}  // namespace sm::fake
