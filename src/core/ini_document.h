#pragma once
// An INI file held as its lines, so that one key can be updated while every other line
// (unknown keys and sections, comments, blank lines) is written back exactly as it was.
// Names are matched like the Windows profile functions match them: ASCII letters without
// regard to case, surrounding blanks ignored.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace sm {

class IniDocument {
 public:
  // The profile functions hand back at most this many characters of a value.
  static constexpr std::size_t kMaxValueLength = 2047;

  // Never fails: lines that are neither a section, a key nor a comment are kept as they are
  // and otherwise ignored. Line ends may be CR LF, LF or CR.
  static IniDocument Parse(WStringView text);

  // The value of the first matching key in the first matching section, with surrounding
  // blanks removed, one pair of enclosing quotes (" or ') taken off, and cut to
  // kMaxValueLength; nothing when the section or the key is absent.
  std::optional<WString> Get(WStringView section, WStringView key) const;

  // Replaces the key's line when the section holds the key, else adds the key after the
  // section's last non-blank line; a missing section is added at the end of the document.
  // Values that would not read back as written (surrounding blanks, enclosing quotes) are
  // written in quotes; line breaks inside a value become blanks.
  void Set(WStringView section, WStringView key, WStringView value);

  // The lines joined with CR LF, a line end after the last one too.
  WString Serialize() const;

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    Kind kind = Kind::Other;
    WString text;
    WString name;  // section or key name, trimmed; empty for Other
  };

  // Index of the section line, or npos.
  std::size_t FindSection(WStringView section) const;
  // One past the last line of the section that starts at sectionLine.
  std::size_t SectionEnd(std::size_t sectionLine) const;

  std::vector<Line> lines_;
};

// Bytes of a settings file to text. A byte-order mark decides (UTF-8, UTF-16 LE, UTF-16 BE);
// without one, text that is valid UTF-8 is read as UTF-8 and anything else goes through
// decodeAnsi (the system's ANSI code page).
WString DecodeIniBytes(std::string_view bytes,
                       const std::function<WString(std::string_view)>& decodeAnsi);

// Text to the bytes that the program writes: UTF-16 LE with a byte-order mark, the form in
// which the Windows profile functions keep any character, so that other tools that read the
// file through them see the same names.
std::string EncodeIniText(WStringView text);

// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

}  // namespace sm
