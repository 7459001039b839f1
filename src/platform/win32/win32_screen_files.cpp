#include <memory>
#include <vector>

#include "platform/win32/win32_services.h"

namespace sm::win32 {

namespace {

struct DcDeleter {
  void operator()(HDC dc) const { ::DeleteDC(dc); }
};
using OwnedDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

struct GdiObjectDeleter {
  void operator()(HGDIOBJ obj) const { ::DeleteObject(obj); }
};
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;

struct HandleCloser {
  void operator()(HANDLE h) const {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
  ~SelectGuard() { ::SelectObject(dc_, old_); }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace

std::string LastErrorText(DWORD code) {
  wchar_t* text = nullptr;
  ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = "error " + std::to_string(code);
  if (text) {
    out += ": " + ToUtf8(TrimControls(FromWide(text, wcslen(text))));
    ::LocalFree(text);
  }
  return out;
}

void Win32Screen::Grab(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Bitmap& into) {
  if (width <= 0 || height <= 0) return;
  OwnedDc display(::CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
  if (!display) return;
  OwnedDc memory(::CreateCompatibleDC(display.get()));
  if (!memory) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows, like sm::Bitmap
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  OwnedBitmap section(::CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!section || !bits) return;
  bool copied = false;
  {
    SelectGuard select(memory.get(), section.get());
    // SRCCOPY | CAPTUREBLT: layered windows are part of what the user sees.
    copied = ::BitBlt(memory.get(), 0, 0, width, height, display.get(), x, y, SRCCOPY | CAPTUREBLT) != 0;
  }
  if (!copied) return;  // the bitmap keeps what it held
  ::GdiFlush();
  const auto* src = static_cast<const std::uint32_t*>(bits);
  const int w = std::min(width, into.Width()), h = std::min(height, into.Height());
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) into.SetPixel(col, row, src[static_cast<std::size_t>(row) * width + col] & 0xFFFFFFu);
  }
}

WString Win32Files::ExecutablePath() {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return WString();
    if (n < buffer.size() - 1) return FromWide(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

bool Win32Files::Delete(const WString& path) { return ::DeleteFileW(Wide(path)); }

bool Win32Files::IsFile(const WString& path) {
  const DWORD attributes = ::GetFileAttributesW(Wide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::ReadAll(const WString& path, std::string& bytes, std::string& error) {
  // Others may read along, but not write while we read.
  OwnedHandle file(::CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    error = LastErrorText(::GetLastError());
    return false;
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 || size.QuadPart > (1LL << 40)) {
    error = LastErrorText(::GetLastError());
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(file.get(), bytes.data() + done, chunk, &got, nullptr)) {
      error = LastErrorText(::GetLastError());
      return false;
    }
    if (got == 0) break;  // the file shrank meanwhile
    done += got;
  }
  bytes.resize(done);
  return true;
}

bool Win32Files::ReplaceAll(const WString& path, const std::string& bytes, std::string& error) {
  const DWORD existing = ::GetFileAttributesW(Wide(path));
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY)) {
    error = LastErrorText(ERROR_ACCESS_DENIED);
    return false;
  }
  const WString temp = path + u".tmp";
  {
    OwnedHandle file(::CreateFileW(Wide(temp), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
      error = LastErrorText(::GetLastError());
      return false;
    }
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !::FlushFileBuffers(file.get())) {
      error = LastErrorText(::GetLastError());
      file.reset();
      ::DeleteFileW(Wide(temp));
      return false;
    }
  }
  if (!::MoveFileExW(Wide(temp), Wide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = LastErrorText(::GetLastError());
    ::DeleteFileW(Wide(temp));
    return false;
  }
  return true;
}

WString Win32Files::DecodeAnsi(std::string_view bytes) {
  if (bytes.empty()) return WString();
  const int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return WString();
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return FromWide(out.data(), out.size());
}

}  // namespace sm::win32
