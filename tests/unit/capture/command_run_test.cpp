// The command run over drawings against the scripted CAD program: what goes out, in which
// order, what each drawing's result is, and how the run ends for each way a command can fail
// to come back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "capture/command_run.h"
#include "capture_fixture.h"

namespace sm {

void PrintTo(const CommandResult& r, std::ostream* os) {
  *os << static_cast<int>(r.kind) << " \"" << ToUtf8(CommandResultText(r)) << "\"";
}

namespace {

using fake::Activated;
using fake::FakeCad;
using fake::kPassCleaningUp;
using fake::Sent;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Does = FakeCad::Command::Does;
using Kind = CommandResult::Kind;

const WString kLisp = u"C:\\My Tools\\番号.lsp";
const WString kLoad = u"(load \"C:/My Tools/番号.lsp\")\r";
const std::string kFiledia0 = Sent(u"FILEDIA 0\r");
const std::string kFiledia1 = Sent(u"'FILEDIA 1\r");
const std::string kFilediaQuery = Sent(u"'SETVAR FILEDIA\r");

// The main window's side of a run, recorded.
struct RunUi final : CommandRunUi {
  std::vector<std::pair<std::size_t, CommandResult>> known;
  int dialogAsks = 0, unreadable = 0;
  std::function<void()> onDialogAsk = [] {};
  void CommandResultKnown(std::size_t index, const CommandResult& result) override { known.emplace_back(index, result); }
  void AskToAnswerCadDialog() override {
    ++dialogAsks;
    onDialogAsk();
  }
  void CannotReadCadPrompt() override { ++unreadable; }
};

// Three drawings in the list, the CAD program's active one the third; RENUM comes from the
// LISP file and does nothing unless a test says otherwise for a drawing.
class CommandRunTest : public fake::CaptureFixture {
 protected:
  void SetUp() override {
    a = cad.AddDrawing(u"A-101.dwg");
    b = cad.AddDrawing(u"A-102.dwg");
    c = cad.AddDrawing(u"A-103.dwg");
    cad.Activate(c);
    cad.busyBlocks = true;
    cad.lispFiles[kLisp][u"RENUM"] = {};
    for (Hwnd h : {a, b, c}) docs.push_back(TDwgDoc{static_cast<std::int32_t>(docs.size()), cad.Caption(h), {}, h, {}});
    order.drawings = {0, 1, 2};
    order.lispFile = kLisp;
    order.command = u"RENUM";
  }

  // What B does when RENUM is typed there.
  void InB(FakeCad::Command command) { cad.Find(b)->overrides[u"RENUM"] = std::move(command); }

  std::vector<CommandResult> Run() {
    sys.log.Clear();
    return RunCommandOnDrawings(ctx, runUi, order);
  }

  // The commands that reached the CAD program and the activations, in order.
  std::vector<std::string> Sends() const {
    return sys.log.Filter({"copydata", "mdiactivate"});
  }
  std::vector<std::string> DrawingSends(Hwnd h) const {
    return {Activated(h), Sent(kLoad), Sent(u"RENUM\r")};
  }

  Hwnd a = 0, b = 0, c = 0;
  CommandRunOrder order;
  RunUi runUi;
};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(CommandRunTest, EveryDrawingGetsTheLoadAndTheCommandInOrderAndTheCadIsLeftAsItWas) {
  const auto results = Run();
  EXPECT_THAT(results, ElementsAre(CommandResult::Of(Kind::Ok), CommandResult::Of(Kind::Ok), CommandResult::Of(Kind::Ok)));
  EXPECT_EQ(Sends(), Concat({{kFilediaQuery, Sent(u"\003")}, {kFiledia0}, DrawingSends(a), DrawingSends(b),
                             DrawingSends(c), {kFiledia1, Activated(c)}}));
  EXPECT_EQ(cad.filedia, 1);
  EXPECT_EQ(cad.Active()->child, c);
  ASSERT_EQ(runUi.known.size(), 3u);
  EXPECT_EQ(runUi.known[2].first, 2u);
  // Progress as a pass: one step per drawing.
  EXPECT_THAT(sys.log.Filter({"pass"}),
              ElementsAre(fake::PassStartedWith(3), fake::WorkingOn(0, u"A-101.dwg"), fake::WorkingOn(1, u"A-102.dwg"),
                          fake::WorkingOn(2, u"A-103.dwg"), fake::kPassEnded));
}

TEST_F(CommandRunTest, WithoutALispFileOnlyTheCommandGoesOutAndFileDialogsOffStayOff) {
  order.lispFile.clear();
  order.command = u"(c:purge1)";
  order.drawings = {1};
  cad.builtins[u"PURGE1"] = {};
  cad.filedia = 0;
  const auto results = Run();
  EXPECT_THAT(results, ElementsAre(CommandResult::Of(Kind::Ok)));
  EXPECT_EQ(Sends(), Concat({{kFilediaQuery, Sent(u"\003")}, {Activated(b), Sent(u"(c:purge1)\r")}, {Activated(c)}}));
  EXPECT_EQ(cad.filedia, 0);
}

// Each way a command can end in B, and whether C still gets its command.
struct EndingCase {
  const char* what;
  FakeCad::Command inB;
  CommandResult resultB;
  std::vector<std::string> extraSendsInB;  // after B's command
  bool runGoesOn;
};

class CommandEndingTest : public CommandRunTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(CommandEndingTest, GivesItsResultAndTheRunGoesOnOrStops) {
  const EndingCase& e = GetParam();
  order.timeoutSec = 10;
  InB(e.inB);
  const auto results = Run();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0], CommandResult::Of(Kind::Ok));
  EXPECT_EQ(results[1], e.resultB) << e.what << ": " << ToUtf8(CommandResultText(results[1]));
  EXPECT_EQ(results[2], CommandResult::Of(e.runGoesOn ? Kind::Ok : Kind::Stopped));
  const auto head = Concat({{kFilediaQuery, Sent(u"\003"), kFiledia0}, DrawingSends(a), DrawingSends(b), e.extraSendsInB});
  const auto tail = e.runGoesOn ? Concat({DrawingSends(c), {kFiledia1, Activated(c)}}) : std::vector<std::string>{};
  EXPECT_EQ(Sends(), Concat({head, tail})) << e.what;
  EXPECT_EQ(runUi.known.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandEndingTest,
    ::testing::Values(
        EndingCase{"lisp error", {Does::Error, u"引数のタイプが不正です: numberp: nil"},
                   CommandResult::Of(Kind::Failed, u"; エラー: 引数のタイプが不正です: numberp: nil"), {}, true},
        EndingCase{"input", {Does::Input, u"番号を入力: "}, CommandResult::Of(Kind::WaitsForInput, u"番号を入力:"),
                   {Sent(u"\003\003")}, true},
        EndingCase{"long, holding the window, within the bound", {Does::Busy, {}, 6000}, CommandResult::Of(Kind::Ok), {},
                   true},
        EndingCase{"long, answering, within the bound", {Does::Steps, {}, 8000}, CommandResult::Of(Kind::Ok), {}, true},
        EndingCase{"past the bound, answering", {Does::Steps, {}, 12000}, CommandResult::Of(Kind::TimedOut),
                   {Sent(u"\003\003")}, true},
        EndingCase{"past the bound, not answering", {Does::Busy, {}, 60000}, CommandResult::Of(Kind::NoAnswer), {},
                   false},
        EndingCase{"the CAD program closed", {Does::Close, {}, 0}, CommandResult::Of(Kind::NoAnswer), {}, false}),
    [](const auto& info) {
      std::string name;
      for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST_F(CommandRunTest, AnUnknownCommandFailsWithTheCadProgramsMessage) {
  order.lispFile.clear();
  const auto results = Run();
  EXPECT_EQ(results[0], CommandResult::Of(Kind::Failed, u"未定義のコマンド \"RENUM\"。F1 キーを押してヘルプを参照してください。"));
}

TEST_F(CommandRunTest, ALoadThatFailsEndsTheDrawingWithoutItsCommand) {
  order.lispFile = u"C:\\nowhere\\x.lsp";
  order.drawings = {0, 1};
  const auto results = Run();
  const CommandResult failed = CommandResult::Of(Kind::Failed, u"; エラー: LOAD に失敗しました: \"C:/nowhere/x.lsp\"");
  EXPECT_THAT(results, ElementsAre(failed, failed));
  EXPECT_EQ(sys.log.Filter({"copydata 1"}).size(), 3u + 2u + 1u);  // FILEDIA, the two loads, the restore
  EXPECT_EQ(cad.received.end()[-1], u"'FILEDIA 1\r");
}

TEST_F(CommandRunTest, ADialogStopsTheRunUntilTheDrafterHasAnsweredIt) {
  InB({Does::Dialog, u"セキュリティ"});
  std::size_t sendsWhenAsked = 0;
  runUi.onDialogAsk = [&] {
    sendsWhenAsked = cad.received.size();
    cad.CloseDialog();
  };
  const auto results = Run();
  EXPECT_THAT(results, ElementsAre(CommandResult::Of(Kind::Ok), CommandResult::Of(Kind::Dialog),
                                   CommandResult::Of(Kind::Stopped)));
  EXPECT_EQ(runUi.dialogAsks, 1);
  // Nothing went out while the dialog was up; after the answer, the run's end as always.
  EXPECT_EQ(cad.received[sendsWhenAsked - 1], u"RENUM\r");
  EXPECT_EQ(Sends(), Concat({{kFilediaQuery, Sent(u"\003"), kFiledia0}, DrawingSends(a), DrawingSends(b),
                             {kFiledia1, Activated(c)}}));
}

TEST_F(CommandRunTest, ADialogStillUpAfterTheAnswerGetsNothing) {
  InB({Does::Dialog, u"セキュリティ"});
  const auto results = Run();
  EXPECT_EQ(results[1], CommandResult::Of(Kind::Dialog));
  EXPECT_EQ(cad.received.back(), u"RENUM\r");
  EXPECT_EQ(cad.Active()->child, b);
}

TEST_F(CommandRunTest, AStopLetsTheCommandAtWorkFinishAndSendsNothingFurther) {
  InB({Does::Busy, {}, 2000});
  ui.stopWhen = [&] { return cad.Busy(); };  // the stop arrives while B's command works
  const auto results = Run();
  EXPECT_THAT(results, ElementsAre(CommandResult::Of(Kind::Ok), CommandResult::Of(Kind::Ok),
                                   CommandResult::Of(Kind::Stopped)));
  EXPECT_EQ(Sends(), Concat({{kFilediaQuery, Sent(u"\003"), kFiledia0}, DrawingSends(a), DrawingSends(b),
                             {kFiledia1, Activated(c)}}));
  EXPECT_EQ(sys.log.Filter({kPassCleaningUp}).size(), 1u);
}

TEST_F(CommandRunTest, AStopDuringTheLoadKeepsTheCommandBack) {
  // The stop is asked as the first load goes out.
  bool stopNow = false;
  ui.stopWhen = [&] { return stopNow; };
  sys.windows.onCopyData = [&, inner = sys.windows.onCopyData](Hwnd t, const WString& text) {
    inner(t, text);
    if (text.rfind(u"(load", 0) == 0) stopNow = true;
  };
  const auto results = Run();
  EXPECT_THAT(results, ElementsAre(CommandResult::Of(Kind::Stopped), CommandResult::Of(Kind::Stopped),
                                   CommandResult::Of(Kind::Stopped)));
  EXPECT_EQ(sys.log.Filter({Sent(u"RENUM\r")}).size(), 0u);
  EXPECT_EQ(cad.filedia, 1);
}

TEST_F(CommandRunTest, APromptThatCannotBeReadSendsNothing) {
  sys.windows.At(cad.cmdLine).text = u"Befehl: ";
  const auto results = Run();
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(runUi.unreadable, 1);
  EXPECT_TRUE(cad.received.empty());
  EXPECT_TRUE(sys.log.Filter({"pass"}).empty());
}

TEST_F(CommandRunTest, AnEmptyCommandSendsNothing) {
  order.command.clear();
  EXPECT_TRUE(Run().empty());
  EXPECT_TRUE(cad.received.empty());
  EXPECT_EQ(runUi.unreadable, 0);
}

TEST_F(CommandRunTest, EnglishCadProgramReadsTheSame) {
  fake::CaptureWorld world(fake::EnglishCad());
  const Hwnd only = world.cad.AddDrawing(u"A-101.dwg");
  world.cad.lispFiles[kLisp][u"RENUM"] = {Does::Error, u"bad argument type: numberp: nil"};
  world.docs.push_back(TDwgDoc{0, u"A-101.dwg", {}, only, {}});
  order.drawings = {0};
  const auto results = RunCommandOnDrawings(world.ctx, runUi, order);
  EXPECT_THAT(results, ElementsAre(CommandResult::Of(Kind::Failed, u"; error: bad argument type: numberp: nil")));
}

}  // namespace
}  // namespace sm
