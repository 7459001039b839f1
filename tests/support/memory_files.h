#pragma once
// Files over a map of path to bytes, for the tests and the fuzz targets (header-only, so
// that a fuzz target can use it without the test library). Reads and replacements can be
// made to fail, each way under its own name.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/files.h"

namespace sm::fake {

class MemoryFiles : public Files {
 public:
  std::map<WString, std::string> files;
  std::map<WString, std::string> unreadable;  // paths that exist but fail to read
  WString exePath = u"C:\\Tools\\Sheetmosaic.exe";
  bool failReads = false;  // every read fails, as if another program held the file

  // ReplaceAll calls are counted from 1. "From" fails that call and every later one (a
  // disk that went read-only); "only" fails that one call and lets the next ones pass.
  int replaceCalls = 0;
  int failReplaceFromCall = 0;  // 0 = never
  int failReplaceOnlyCall = 0;  // 0 = never

  // The system's ANSI code page; Latin-1 unless a test stands in another one.
  std::function<WString(std::string_view)> decodeAnsi;

  WString ExecutablePath() override { return exePath; }
  bool Delete(const WString& path) override { return files.erase(path) > 0; }
  bool IsFile(const WString& path) override { return files.count(path) > 0 || unreadable.count(path) > 0; }
  bool ReadAll(const WString& path, std::string& bytes, std::string& error) override {
    if (failReads || unreadable.count(path)) {
      error = "sharing violation";
      return false;
    }
    const auto it = files.find(path);
    if (it == files.end()) {
      error = "not found";
      return false;
    }
    bytes = it->second;
    return true;
  }
  bool ReplaceAll(const WString& path, const std::string& bytes, std::string& error) override {
    ++replaceCalls;
    if ((failReplaceFromCall != 0 && replaceCalls >= failReplaceFromCall) || replaceCalls == failReplaceOnlyCall) {
      error = "access denied";
      return false;
    }
    files[path] = bytes;
    return true;
  }
  WString DecodeAnsi(std::string_view bytes) override {
    if (decodeAnsi) return decodeAnsi(bytes);
    WString out;
    for (char c : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
  }
};

}  // namespace sm::fake
