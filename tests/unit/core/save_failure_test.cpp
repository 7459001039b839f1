#include "core/save_failure.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

struct FailureCase {
  const char* detail;
  const char16_t* message;
};

class SaveFailedMessageTest : public testing::TestWithParam<FailureCase> {};

TEST_P(SaveFailedMessageTest, NamesTheFileAndTheReason) {
  EXPECT_EQ(SaveFailedMessage(u"C:\\図面リスト.csv", GetParam().detail), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveFailedMessageTest,
    testing::Values(
        FailureCase{"the file is read-only",
                    u"C:\\図面リスト.csv に書き込めません。\r\nファイルが読み取り専用です。\r\n(the file is read-only)"},
        FailureCase{"MoveFileExW failed, error 5",
                    u"C:\\図面リスト.csv に書き込めません。\r\n"
                    u"ファイルが他のプログラムで開かれているか、書き込みが許可されていません。\r\n"
                    u"(MoveFileExW failed, error 5)"},
        FailureCase{"MoveFileExW failed, error 32",
                    u"C:\\図面リスト.csv に書き込めません。\r\n"
                    u"ファイルが他のプログラムで開かれているか、書き込みが許可されていません。\r\n"
                    u"(MoveFileExW failed, error 32)"},
        FailureCase{"WriteFile failed, error 112",
                    u"C:\\図面リスト.csv に書き込めません。\r\nディスクの空き容量が足りません。\r\n"
                    u"(WriteFile failed, error 112)"},
        // Not error 5: the number is read whole.
        FailureCase{"CreateFileW failed, error 15",
                    u"C:\\図面リスト.csv に書き込めません。\r\n(CreateFileW failed, error 15)"},
        FailureCase{"", u"C:\\図面リスト.csv に書き込めません。"}));

}  // namespace
}  // namespace sm
