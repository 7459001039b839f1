// dxfscan [--tags T1,T2] FILE BLOCK TAG: runs the title-block attribute scan on a DXF file and
// prints the value found, to see why a sheet number is or is not picked up. It reads
// the file through the same function as the capture, so what it measures is what ships.
//
// Exit status: 0 scanned (the value and a newline on standard output, nothing
// when the scan finds nothing), 1 bad arguments, 2 a group code in the scanned
// range is not an integer, 3 the file cannot be read (or, read as it goes, has a line
// longer than the reader's bound of 4 MiB).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "capture/block_attribute.h"
#include "core/dxf_scan.h"
#include "core/dxf_stream.h"
#include "core/sheet_list.h"
#include "core/text.h"
#include "platform/services.h"

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include "platform/win32/win32_files.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: dxfscan [--read] [--tags T1,T2,...] FILE BLOCK TAG\n"
    "Prints the value of the first attribute TAG of a block reference BLOCK in the\n"
    "ENTITIES section of the DXF file FILE, as the capture reads it: the block name\n"
    "compared exactly, tags without regard to letter case, \"\\U+XXXX\" and \"\\M+nXXXX\"\n"
    "escapes decoded (\"\\M+\" only on Windows, where the code pages are).\n"
    "  --read  read the whole file into memory first and scan it there, instead of\n"
    "          scanning it as it is read (as the capture does)\n"
    "  --tags  also read these attributes of the same reference in the same scan (as the\n"
    "          setting IndexAttNames does) and print one line \"TAG: value\" for each\n"
    "          after the value's line (which is then printed even when empty)\n";

// A file read without stdio's own buffer: the scan brings its own.
class File : public sm::ByteSource {
 public:
  explicit File(const std::u16string& path) : path_(path) {
#ifdef _WIN32
    file_ = _wfopen(reinterpret_cast<const wchar_t*>(path.c_str()), L"rb");
#else
    file_ = std::fopen(sm::ToUtf8(path).c_str(), "rb");
#endif
    if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() override {
    if (file_) std::fclose(file_);
  }
  bool is_open() const { return file_ != nullptr; }

  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t got = std::fread(buffer, 1, size, file_);
    if (got < size && std::ferror(file_)) throw sm::FileError{path_, std::strerror(errno)};
    return got;
  }
  void Rewind() override {
    if (std::fseek(file_, 0, SEEK_SET) != 0) throw sm::FileError{path_, std::strerror(errno)};
  }

  // The file's size as it stands now, or 0 when it cannot be told.
  std::size_t Size() {
#ifdef _WIN32
    const bool ok = _fseeki64(file_, 0, SEEK_END) == 0;
    const long long size = ok ? _ftelli64(file_) : 0;
#else
    const bool ok = fseeko(file_, 0, SEEK_END) == 0;
    const long long size = ok ? static_cast<long long>(ftello(file_)) : 0;
#endif
    Rewind();
    return size > 0 ? static_cast<std::size_t>(size) : 0;
  }

 private:
  std::u16string path_;
  std::FILE* file_ = nullptr;
};

// One read into a buffer of the file's size, then on to the end should it have grown.
std::string ReadAll(File& file) {
  std::string bytes(file.Size(), '\0');
  std::size_t filled = 0;
  for (std::size_t n; filled < bytes.size() &&
                      (n = file.Read(bytes.data() + filled, bytes.size() - filled)) > 0;) {
    filled += n;
  }
  bytes.resize(filled);
  char chunk[1 << 16];
  for (std::size_t n; (n = file.Read(chunk, sizeof chunk)) > 0;) bytes.append(chunk, n);
  return bytes;
}

#ifdef _WIN32
// The capture's own file side: its reader and the system's ANSI code page.
using SystemFiles = sm::win32::Win32Files;
#else
// The file side of the scan where there is no Windows: stdio, and code page 1252 for
// files without a byte-order mark.
class SystemFiles final : public sm::ReadOnlyFiles {
 public:
  std::unique_ptr<sm::ByteSource> OpenRead(const sm::WString& path, std::string& error) override {
    auto file = std::make_unique<File>(path);
    if (!file->is_open()) {
      error = std::strerror(errno);
      return nullptr;
    }
    return file;
  }
  sm::WString DecodeAnsi(std::string_view bytes) override { return sm::DecodeCp1252(bytes); }
  // No East Asian code page here: a "\M+nXXXX" escape is shown as written.
  sm::WString DecodeCodePage(unsigned, std::string_view) override { return {}; }
};
#endif

// The whole file in memory, then the in-memory scan: for comparison with the capture's
// way of reading.
sm::TitleBlockFields ScanWholeFile(SystemFiles& files, const std::u16string& path, std::u16string_view block,
                                   std::u16string_view tag, const std::vector<sm::WString>& extraTags) {
  File file(path);
  if (!file.is_open()) throw sm::DxfReadError("cannot read " + sm::ToUtf8(path) + ": " + std::strerror(errno));
  try {
    return sm::ScanTitleBlock(
        ReadAll(file), block, tag, extraTags, [&files](std::string_view ansi) { return files.DecodeAnsi(ansi); },
        [&files](unsigned page, std::string_view bytes) { return files.DecodeCodePage(page, bytes); });
  } catch (const sm::FileError& e) {
    throw sm::DxfReadError("cannot read " + sm::ToUtf8(path) + ": " + e.what);
  }
}

int Run(const std::u16string* args, int count) {
  bool readWhole = false;
  if (count > 0 && args[0] == u"--read") {
    readWhole = true;
    ++args;
    --count;
  }
  bool withTags = false;
  std::vector<sm::WString> extraTags;
  if (count > 1 && args[0] == u"--tags") {
    withTags = true;
    extraTags = sm::ParseIndexAttNames(args[1]);
    args += 2;
    count -= 2;
  }
  if (count != 3) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  const std::string fileName = sm::ToUtf8(args[0]);
  SystemFiles files;
  try {
    const sm::TitleBlockFields fields =
        readWhole ? ScanWholeFile(files, args[0], args[1], args[2], extraTags)
                  : sm::ScanTitleBlockFile(files, args[0], args[1], args[2], extraTags);
    std::string out;
    if (!fields.sheetNumber.empty() || withTags) out = sm::ToUtf8(fields.sheetNumber) + "\n";
    for (std::size_t i = 0; i < extraTags.size(); ++i) {
      out += sm::ToUtf8(extraTags[i]) + ": " + sm::ToUtf8(fields.extras[i]) + "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
  } catch (const sm::DxfFormatError& e) {
    std::fprintf(stderr, "dxfscan: %s: %s\n", fileName.c_str(), e.what());
    return 2;
  } catch (const sm::DxfReadError& e) {
    std::fprintf(stderr, "dxfscan: %s\n", e.what());
    return 3;
  }
  return 0;
}

constexpr int kMaxArgs = 8;

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  const int count = argc - 1;
  if (count > kMaxArgs) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  std::u16string args[kMaxArgs];
  for (int i = 0; i < count; ++i) {
    const std::wstring_view arg(argv[i + 1]);
    args[i] = std::u16string(arg.begin(), arg.end());
  }
  return Run(args, count);
}
#else
int main(int argc, char** argv) {
  const int count = argc - 1;
  if (count > kMaxArgs) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  std::u16string args[kMaxArgs];
  for (int i = 0; i < count; ++i) args[i] = sm::FromUtf8(argv[i + 1]);
  return Run(args, count);
}
#endif
