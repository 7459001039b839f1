#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/dxf_reader.h"
#include "core/scene.h"

namespace cadsim {
namespace {

std::string Dxf(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) {
    out += l;
    out += "\n";
  }
  return out;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DxfReader, EverySharedSampleLoadsAndDraws) {
  std::filesystem::path dir = std::filesystem::path(SM_DXF_SAMPLES_DIR);
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no shared samples";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".dxf") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    Drawing d;
    ASSERT_NO_THROW(d = ReadDxf(ReadAll(entry.path())));
    EXPECT_FALSE(d.version.empty());
    Scene scene = BuildScene(d);
    EXPECT_FALSE(scene.items.empty());
    EXPECT_FALSE(scene.extents.Empty());
  }
  EXPECT_GE(files, 14);
}

TEST(DxfReader, SampleAttributesMatchTheirExpectedValues) {
  std::filesystem::path dir = std::filesystem::path(SM_DXF_SAMPLES_DIR);
  if (!std::filesystem::exists(dir / "expected.tsv")) GTEST_SKIP() << "no shared samples";
  std::istringstream rows(ReadAll(dir / "expected.tsv"));
  std::string row;
  std::getline(rows, row);  // header
  int checked = 0;
  while (std::getline(rows, row)) {
    std::istringstream f(row);
    std::string file, block, tag, value;
    std::getline(f, file, '\t');
    std::getline(f, block, '\t');
    std::getline(f, tag, '\t');
    std::getline(f, value);
    SCOPED_TRACE(row);
    Drawing d = ReadDxf(ReadAll(dir / file));
    // Only UTF-8 files carry values that decode without the code page.
    if (d.version < "AC1021") continue;
    const Attrib* found = nullptr;
    for (const auto* list : {&d.entities, &d.paperSpace}) {
      for (const Entity& e : *list) {
        if (found || e.kind != EntityKind::Insert || e.blockName != sm::FromUtf8(block)) continue;
        for (const Attrib& a : e.attribs)
          if (!found && a.tag == sm::FromUtf8(tag)) found = &a;
      }
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(sm::ToUtf8(found->value), value);
    ++checked;
  }
  EXPECT_GT(checked, 5);
}

// Cut-off and damaged copies of a real file either load or are refused with a DxfError;
// nothing else may escape (run under the sanitizer build to catch reads out of bounds).
TEST(DxfReader, DamagedFilesNeverEscapeAsAnythingButDxfError) {
  std::filesystem::path file = std::filesystem::path(SM_DXF_SAMPLES_DIR) / "libredwg-entities2d-ac1015-cp1250.dxf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no shared samples";
  const std::string original = ReadAll(file);
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    std::string damaged = original;
    if (round % 3 == 0) {
      damaged.resize(next() % damaged.size());
    } else {
      for (int k = 0; k < 1 + round % 5; ++k) {
        std::size_t at = next() % damaged.size();
        static const char kNoise[] = {'\n', '\r', ' ', '-', '0', '9', 'x', '.', '\xE3'};
        damaged[at] = kNoise[next() % sizeof kNoise];
      }
    }
    try {
      Drawing d = ReadDxf(damaged);
      BuildScene(d);
    } catch (const DxfError&) {
      ++refused;
    } catch (...) {
      ADD_FAILURE() << "round " << round << " threw something other than DxfError";
    }
  }
  EXPECT_GT(refused, 0);
}

struct BadCase {
  const char* name;
  std::string content;
  const char* messagePart;
};

class DxfReaderRefuses : public testing::TestWithParam<BadCase> {};

TEST_P(DxfReaderRefuses, WithAClearMessage) {
  try {
    ReadDxf(GetParam().content);
    FAIL() << "accepted";
  } catch (const DxfError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, DxfReaderRefuses,
    testing::Values(
        BadCase{"Empty", "", "empty"},
        BadCase{"NotDxf", "hello world\nthis is text\n", "line 1: group code expected"},
        BadCase{"CodeNotInteger", Dxf({"0", "SECTION", "2", "ENTITIES", "abc", "LINE", "0", "ENDSEC", "0", "EOF"}),
                "line 5: group code expected"},
        BadCase{"MissingValue", Dxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE"}) + "10\n", "line 7: group 10 has no value"},
        BadCase{"SectionNotClosed", Dxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1"}), "not closed by ENDSEC"},
        BadCase{"NoSection", Dxf({"999", "comment", "0", "EOF"}), "no SECTION"},
        BadCase{"BadNumber", Dxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1.2.3", "0", "ENDSEC", "0", "EOF"}),
                "line 8: number expected"},
        BadCase{"PolylineWithoutSeqend",
                Dxf({"0", "SECTION", "2", "ENTITIES", "0", "POLYLINE", "70", "0", "0", "VERTEX", "10", "1", "0", "ENDSEC",
                     "0", "EOF"}),
                "POLYLINE is not closed by SEQEND"},
        BadCase{"Binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "binary"},
        BadCase{"BlockNotClosed", Dxf({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "0", "LINE"}),
                "not closed"}),
    [](const auto& info) { return std::string(info.param.name); });

// Model space: an INSERT of block OUTER (rotated 90 degrees, scaled 2) holding an INSERT of
// INNER, which holds one line from its base point (1,0) to (2,0).
const std::string kNested = Dxf({
    "0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1018", "9", "$DWGCODEPAGE", "3", "ANSI_932",
    "9", "$LIMMIN", "10", "0.0", "20", "0.0", "9", "$LIMMAX", "10", "420.0", "20", "297.0", "0", "ENDSEC",
    "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "Walls", "62", "1",
    "0", "LAYER", "2", "Hidden", "62", "-3", "0", "ENDTAB", "0", "ENDSEC",
    "0", "SECTION", "2", "BLOCKS",
    "0", "BLOCK", "2", "INNER", "10", "1.0", "20", "0.0", "0", "LINE", "8", "0", "10", "1", "20", "0", "11", "2",
    "21", "0", "0", "ENDBLK",
    "0", "BLOCK", "2", "OUTER", "10", "0", "20", "0", "0", "INSERT", "8", "0", "2", "inner", "10", "0", "20", "0",
    "0", "ENDBLK", "0", "ENDSEC",
    "0", "SECTION", "2", "ENTITIES",
    "0", "INSERT", "8", "Walls", "66", "1", "2", "OUTER", "10", "100", "20", "50", "41", "2", "42", "2", "50", "90",
    "0", "ATTRIB", "8", "Walls", "10", "5", "20", "5", "40", "2.5", "1", "\x88\xd3\x8f\xa0-1", "2", "ZSHEET",
    "0", "SEQEND",
    "0", "LINE", "8", "Hidden", "10", "0", "20", "0", "11", "1", "21", "1",
    "0", "LWPOLYLINE", "8", "Walls", "90", "2", "70", "0", "10", "0", "20", "0", "42", "1", "10", "2", "20", "0",
    "0", "ENDSEC", "0", "EOF"});

TEST(DxfReader, ExpandsNestedBlocksWithScaleRotationAndLayerColours) {
  std::string seenCodePage;
  ReadOptions options;
  options.legacyDecoder = [&](std::string_view bytes, const std::string& codePage) {
    seenCodePage = codePage;
    return DecodeLatin1(bytes);
  };
  Drawing d = ReadDxf(kNested, options);
  EXPECT_EQ(seenCodePage, "ANSI_932");
  ASSERT_EQ(d.entities.size(), 3u);
  ASSERT_EQ(d.entities[0].attribs.size(), 1u);
  EXPECT_EQ(d.entities[0].attribs[0].tag, u"ZSHEET");
  EXPECT_EQ(d.limMax, (Point{420, 297}));

  Scene scene = BuildScene(d);
  // The line on the hidden layer is left out; the block line inherits the INSERT's layer colour.
  std::vector<const Primitive*> paths;
  for (const auto& p : scene.items)
    if (p.kind == Primitive::Kind::Path) paths.push_back(&p);
  ASSERT_EQ(paths.size(), 2u);
  const Primitive& line = *paths[0];
  EXPECT_EQ(line.aci, 1);
  ASSERT_EQ(line.points.size(), 2u);
  // Inner: (1,0)-(2,0) relative to base (1,0) gives (0,0)-(1,0); outer scales by 2 and turns
  // by 90 degrees: (0,0)-(0,2); placed at (100,50).
  EXPECT_NEAR(line.points[0].x, 100, 1e-9);
  EXPECT_NEAR(line.points[0].y, 50, 1e-9);
  EXPECT_NEAR(line.points[1].x, 100, 1e-9);
  EXPECT_NEAR(line.points[1].y, 52, 1e-9);
  // The polyline with bulge 1 is a half circle of radius 1 below the chord (0,0)-(2,0)
  // (counter-clockwise from the first point).
  double lowest = 0;
  for (Point p : paths[1]->points) lowest = std::min(lowest, p.y);
  EXPECT_NEAR(lowest, -1, 1e-3);
}

TEST(DxfReader, SelfReferencingBlockStopsAtTheDepthLimit) {
  std::string text = Dxf({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "LOOP", "10", "0", "20", "0",
                          "0", "LINE", "10", "0", "20", "0", "11", "1", "21", "0",
                          "0", "INSERT", "2", "LOOP", "10", "1", "20", "0", "0", "ENDBLK", "0", "ENDSEC",
                          "0", "SECTION", "2", "ENTITIES", "0", "INSERT", "2", "LOOP", "10", "0", "20", "0",
                          "0", "ENDSEC", "0", "EOF"});
  Drawing d = ReadDxf(text);
  SceneLimits limits;
  limits.maxBlockDepth = 5;
  Scene scene = BuildScene(d, limits);
  EXPECT_EQ(scene.items.size(), 5u);
  EXPECT_NEAR(scene.extents.max.x, 5, 1e-9);
}

TEST(DxfReader, NewerFilesAreUtf8AndLineEndsMayBeCrLf) {
  std::string text = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1027\r\n  0\r\nENDSEC\r\n"
                     "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n 10\r\n1.5\r\n 20\r\n2\r\n 40\r\n3\r\n"
                     "  1\r\n\xE6\x84\x8F\xE5\x8C\xA0 %%d\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  Drawing d = ReadDxf(text);
  ASSERT_EQ(d.entities.size(), 1u);
  EXPECT_EQ(d.entities[0].text, u"意匠 °");
  EXPECT_EQ(d.entities[0].position, (Point{1.5, 2}));
}

TEST(DxfReader, MTextFormattingIsStripped) {
  EXPECT_EQ(StripMTextFormatting(u"{\\fArial|b1;Plan}\\PLevel 1\\~A \\S1^2;"), u"Plan\nLevel 1 A 1/2");
}

}  // namespace
}  // namespace cadsim
