#pragma once
// The text of a DXF export as the CAD program writes it, built from block references
// with any number of attributes: group 66 before the block name, each attribute's value
// before its tag. The scan's and the capture's tests build their exports with it.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace sm::fake {

class TitleBlockDxf {
 public:
  using Attributes = std::vector<std::pair<std::string, std::string>>;  // tag, value

  // A reference to block with these attributes in this order, ended by SEQEND.
  TitleBlockDxf& Insert(const std::string& block, const Attributes& attributes);
  // A reference with no attributes (no group 66, no SEQEND).
  TitleBlockDxf& PlainInsert(const std::string& block);
  // A line entity between the references.
  TitleBlockDxf& Line();
  // Comment lines (group 999) of 120 characters, at least `bytes` of them, so that what
  // comes next stands that far into the entities.
  TitleBlockDxf& Padding(std::size_t bytes);
  // Raw lines, for files the CAD program would not write.
  TitleBlockDxf& Lines(const std::vector<std::string>& lines);
  // A variable in the HEADER section after $ACADVER, e.g. to move the entities further
  // into the file.
  TitleBlockDxf& HeaderVariable(const std::string& name, const std::string& value);

  // A HEADER section, then the ENTITIES section with everything added, then EOF; every
  // line ends in eol.
  std::string Text(const std::string& eol = "\r\n") const;

 private:
  std::vector<std::string> header_;
  std::vector<std::string> entities_;
};

// The export of a drawing whose title block "TITLE" holds `sheet` in its tag "ZSHEET", the
// block and tag the capture tests' settings name.
std::string TitleBlockWithSheet(const std::string& sheet);

}  // namespace sm::fake
