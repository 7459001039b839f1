#include "capture/block_attribute.h"

#include <memory>

#include "core/dxf_scan.h"

namespace sm {

WString DxfPathFor(Files& files) { return ReplaceExtension(files.ExecutablePath(), u".dxf"); }

TitleBlockFields ScanTitleBlockFile(ReadOnlyFiles& files, const WString& path, WStringView BlkName,
                                    WStringView AttName, const std::vector<WString>& extraTags) {
  std::string error;
  const std::unique_ptr<ByteSource> reader = files.OpenRead(path, error);
  if (!reader) throw DxfReadError("cannot read " + ToUtf8(path) + ": " + error);
  try {
    return ScanTitleBlock(
        *reader, BlkName, AttName, extraTags, [&files](std::string_view ansi) { return files.DecodeAnsi(ansi); },
        [&files](unsigned page, std::string_view bytes) { return files.DecodeCodePage(page, bytes); });
  } catch (const FileError& e) {
    throw DxfReadError("cannot read " + ToUtf8(path) + ": " + e.what);
  } catch (const DxfLineTooLong& e) {
    throw DxfReadError(ToUtf8(path) + ": " + e.what());
  }
}

namespace {

// The export and its scan; raises what the scan of the file raises.
TitleBlockRead ExportAndScan(AcadLink& link, Files& files, WStringView BlkName, WStringView AttName,
                             const std::vector<WString>& extraTags, StopCheck& stop, CadLeftovers& left) {
  // No block or no tag to look for: nothing to read, which no other capture would change.
  if (BlkName.empty() || AttName.empty())
    return TitleBlockRead{ReadOutcome::WithoutValue, NotRead(extraTags.size()).fields};
  const WString path = DxfPathFor(files);
  // A file that outlives the delete (held open by an unfinished export, or read-only)
  // may come from any drawing, and whatever stands there after the wait cannot be told
  // apart from this drawing's export. The commands still go out as always; only the
  // reading is skipped.
  const bool oldExportRemains = !files.Delete(path) && files.IsFile(path);
  if (!link.ActivateAcad()) return NotRead(extraTags.size());
  // FILEDIA 0 makes the export read its file name from the command line; the answers
  // after the name choose the 2004 format with 16 decimal places.
  left.filediaToRestore = true;
  left.owedWait = CadLeftovers::Wait::Export;
  left.busyBound = bound::kAfterExportMs;
  link.SendCommand(u"\003FILEDIA 0\r", stop);
  link.SendCommand(u"DXFOUT\r" + path + u"\r" + u"V 2004 16" + u"\r", stop);
  // A CAD program that is still exporting when this times out drops it: the clean-up
  // sends it again.
  if (link.SendTypedAhead(kFiledia1Command)) left.filediaToRestore = false;
  const bool complete = link.Pacing().AfterExport(files, path, stop);
  left.owedWait = CadLeftovers::Wait::None;
  if (oldExportRemains || !files.IsFile(path)) return NotRead(extraTags.size());
  TitleBlockRead read = ScannedRead(ScanTitleBlockFile(files, path, BlkName, AttName, extraTags));
  // An export still being written may end before its title block: what it gave is shown,
  // but no value found in it says the drawing has none.
  if (!complete) read.outcome = ReadOutcome::NotRead;
  return read;
}

}  // namespace

TitleBlockRead ReadTitleBlockFields(AcadLink& link, Files& files, WStringView BlkName, WStringView AttName,
                                    const std::vector<WString>& extraTags, StopCheck& stop, CadLeftovers& left) {
  try {
    return ExportAndScan(link, files, BlkName, AttName, extraTags, stop, left);
  } catch (const DxfReadError&) {
    return NotRead(extraTags.size());
  } catch (const DxfFormatError&) {
    return NotRead(extraTags.size());
  }
}

}  // namespace sm
