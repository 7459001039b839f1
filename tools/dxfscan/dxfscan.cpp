// dxfscan FILE BLOCK TAG: runs the title-block attribute scan on a DXF file and
// prints the value found, to see why a sheet number is or is not picked up.
//
// Exit status: 0 scanned (the value and a newline on standard output, nothing
// when the scan finds nothing), 1 bad arguments, 2 a group code in the scanned
// range is not an integer, 3 the file cannot be read.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/dxf_scan.h"
#include "core/text.h"

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr const char* kUsage =
    "usage: dxfscan [--read] FILE BLOCK TAG\n"
    "Prints the value of the first attribute TAG of a block reference BLOCK in the\n"
    "ENTITIES section of the DXF file FILE (names compared exactly).\n"
    "  --read  read the file into a buffer instead of mapping it\n";

// The file's bytes, mapped or read; the view stays valid while the object lives.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() {
#ifndef _WIN32
    if (mapped_) munmap(const_cast<char*>(view_.data()), view_.size());
#endif
  }

  std::string_view view() const { return view_; }

  // Reads the whole file with one read into a buffer of its size.
  bool Read(const std::u16string& path, std::string& error);
  // Maps the file where the platform offers it, otherwise reads it.
  bool Map(const std::u16string& path, std::string& error);

 private:
  std::string buffer_;
  std::string_view view_;
  bool mapped_ = false;
};

#ifdef _WIN32

bool FileBytes::Read(const std::u16string& path, std::string& error) {
  FILE* f = _wfopen(reinterpret_cast<const wchar_t*>(path.c_str()), L"rb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  std::string data;
  char chunk[1 << 16];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, got);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    error = "read error";
    return false;
  }
  buffer_ = std::move(data);
  view_ = buffer_;
  return true;
}

bool FileBytes::Map(const std::u16string& path, std::string& error) { return Read(path, error); }

sm::WString DecodeAnsi(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
  return sm::WString(wide.begin(), wide.end());
}

#else

bool FileBytes::Read(const std::u16string& path, std::string& error) {
  const int fd = open(sm::ToUtf8(path).c_str(), O_RDONLY);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a folder" : std::strerror(errno);
    close(fd);
    return false;
  }
  buffer_.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t got = read(fd, buffer_.data() + done, buffer_.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      close(fd);
      return false;
    }
    if (got == 0) break;  // the file shrank meanwhile
    done += static_cast<std::size_t>(got);
  }
  close(fd);
  buffer_.resize(done);
  view_ = buffer_;
  return true;
}

// Mapping hands the page cache's pages to the scan: no copy, and no fresh pages
// to fault in and clear, which costs more than the scan itself.
bool FileBytes::Map(const std::u16string& path, std::string& error) {
  const int fd = open(sm::ToUtf8(path).c_str(), O_RDONLY);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a folder" : std::strerror(errno);
    close(fd);
    return false;
  }
  if (st.st_size == 0) {
    close(fd);
    view_ = {};
    return true;
  }
  void* at = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  close(fd);
  if (at == MAP_FAILED) return Read(path, error);
  mapped_ = true;
  view_ = std::string_view(static_cast<const char*>(at), static_cast<std::size_t>(st.st_size));
  return true;
}

sm::WString DecodeAnsi(std::string_view bytes) { return sm::DecodeCp1252(bytes); }

#endif

int Run(const std::u16string* args, int count) {
  bool readWhole = false;
  if (count > 0 && args[0] == u"--read") {
    readWhole = true;
    ++args;
    --count;
  }
  if (count != 3) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  const std::string fileName = sm::ToUtf8(args[0]);
  FileBytes file;
  std::string error;
  if (!(readWhole ? file.Read(args[0], error) : file.Map(args[0], error))) {
    std::fprintf(stderr, "dxfscan: cannot read %s: %s\n", fileName.c_str(), error.c_str());
    return 3;
  }
  try {
    const sm::WString value = sm::ScanBlockAttribute(file.view(), args[1], args[2], DecodeAnsi);
    if (!value.empty()) {
      const std::string out = sm::ToUtf8(value) + "\n";
      std::fwrite(out.data(), 1, out.size(), stdout);
    }
  } catch (const sm::DxfFormatError& e) {
    std::fprintf(stderr, "dxfscan: %s: %s\n", fileName.c_str(), e.what());
    return 2;
  }
  return 0;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  std::u16string args[8];
  const int count = argc - 1;
  if (count > 8) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  for (int i = 0; i < count; ++i) {
    const std::wstring_view arg(argv[i + 1]);
    args[i] = std::u16string(arg.begin(), arg.end());
  }
  return Run(args, count);
}
#else
int main(int argc, char** argv) {
  std::u16string args[8];
  const int count = argc - 1;
  if (count > 8 || count < 0) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  for (int i = 0; i < count; ++i) args[i] = sm::FromUtf8(argv[i + 1]);
  return Run(args, count);
}
#endif
