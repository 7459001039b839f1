#include "capture/block_attribute.h"

#include "core/dxf_scan.h"

namespace sm {

WString DxfPathFor(Files& files) { return ReplaceExtension(files.ExecutablePath(), u".dxf"); }

WString GetBlockAttribute(AcadLink& link, Files& files, Clock& /*clock*/, WStringView BlkName, WStringView AttName) {
  if (BlkName.empty() || AttName.empty()) return WString();
  const WString path = DxfPathFor(files);
  files.Delete(path);
  if (!link.ActivateAcad()) return WString();
  // FILEDIA 0 makes the export read its file name from the command line; the answers
  // after the name choose the 2004 format with 16 decimal places.
  link.SendCommand(u"\003FILEDIA 0\r");
  link.SendCommand(u"DXFOUT\r" + path + u"\r" + u"V 2004 16" + u"\r");
  link.SendTypedAhead(u"'FILEDIA 1\r");
  link.Pacing().AfterExport(files, path);
  if (!files.IsFile(path)) return WString();
  std::string bytes, error;
  if (!files.ReadAll(path, bytes, error)) {
    throw DxfReadError("cannot read " + ToUtf8(path) + ": " + error);
  }
  return ScanBlockAttribute(bytes, BlkName, AttName,
                            [&files](std::string_view ansi) { return files.DecodeAnsi(ansi); });
}

}  // namespace sm
