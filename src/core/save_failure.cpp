#include "core/save_failure.h"

#include <string>

#include "core/settings_file.h"

namespace sm {
namespace {

bool EndsWithError(std::string_view detail, std::string_view code) {
  const std::string tail = "error " + std::string(code);
  return detail.size() >= tail.size() && detail.substr(detail.size() - tail.size()) == tail;
}

// The Win32 error codes a save meets most: access denied (5), sharing violation (32),
// lock violation (33), disk full (39, 112).
const char16_t* Reason(std::string_view detail) {
  if (detail.find("read-only") != std::string_view::npos) return u"ファイルが読み取り専用です。";
  if (EndsWithError(detail, "5") || EndsWithError(detail, "32") || EndsWithError(detail, "33")) {
    return u"ファイルが他のプログラムで開かれているか、書き込みが許可されていません。";
  }
  if (EndsWithError(detail, "39") || EndsWithError(detail, "112")) return u"ディスクの空き容量が足りません。";
  return nullptr;
}

}  // namespace

WString SaveFailedMessage(WStringView path, std::string_view detail) {
  WString text = WriteFailedMessage(path);
  if (const char16_t* reason = Reason(detail)) {
    text += u"\r\n";
    text += reason;
  }
  if (!detail.empty()) text += u"\r\n(" + FromUtf8(detail) + u")";
  return text;
}

}  // namespace sm
