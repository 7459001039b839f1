#include "support/title_block_dxf.h"

namespace sm::fake {

TitleBlockDxf& TitleBlockDxf::Insert(const std::string& block, const Attributes& attributes) {
  Lines({"  0", "INSERT", "  5", "1F", "  8", "0", " 66", "     1", "  2", block, " 10", "0.0", " 20", "0.0"});
  for (const auto& [tag, value] : attributes) {
    Lines({"  0", "ATTRIB", "  5", "20", "  8", "0", " 10", "1.0", "  1", value, "  2", tag, " 70", "     0"});
  }
  return Lines({"  0", "SEQEND", "  5", "21", "  8", "0"});
}

TitleBlockDxf& TitleBlockDxf::PlainInsert(const std::string& block) {
  return Lines({"  0", "INSERT", "  8", "0", "  2", block, " 10", "0.0", " 20", "0.0"});
}

TitleBlockDxf& TitleBlockDxf::Line() {
  return Lines({"  0", "LINE", "  8", "0", " 10", "1.5", " 20", "2.5", " 11", "3.5", " 21", "4.5"});
}

TitleBlockDxf& TitleBlockDxf::Padding(std::size_t bytes) {
  const std::string comment(120, 'x');
  for (std::size_t written = 0; written < bytes; written += comment.size()) Lines({"999", comment});
  return *this;
}

TitleBlockDxf& TitleBlockDxf::HeaderVariable(const std::string& name, const std::string& value) {
  header_.insert(header_.end(), {"  9", name, "  1", value});
  return *this;
}

TitleBlockDxf& TitleBlockDxf::Lines(const std::vector<std::string>& lines) {
  entities_.insert(entities_.end(), lines.begin(), lines.end());
  return *this;
}

std::string TitleBlockDxf::Text(const std::string& eol) const {
  std::string out;
  auto add = [&](const std::string& line) { out += line + eol; };
  for (const char* line : {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1018"}) add(line);
  for (const auto& line : header_) add(line);
  for (const char* line : {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"}) add(line);
  for (const auto& line : entities_) add(line);
  for (const char* line : {"  0", "ENDSEC", "  0", "EOF"}) add(line);
  return out;
}

std::string TitleBlockWithSheet(const std::string& sheet) {
  return TitleBlockDxf().Insert("TITLE", {{"ZSHEET", sheet}}).Text();
}

}  // namespace sm::fake
