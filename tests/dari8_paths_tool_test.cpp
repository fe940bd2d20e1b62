// dari8-paths from its binary: boards on standard input, one answer line a
// board, the odometer's answers with --literal, and lines that are not
// boards named on standard error with exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/headless_run.h"

namespace dari8_paths_tool_test {

// The tool is looked for in the directory that holds qvtest::binary(), so both have to be built
// into the same place.
std::string tool() { return (std::filesystem::path(qvtest::binary()).parent_path() / "dari8-paths").string(); }

struct Result {
  // Stays -1 when the command did not exit normally, which matches neither the 0 nor the 2 the
  // tests expect.
  int status = -1;
  std::string out, err;
};

Result run_tool(const std::string& input, const std::string& options = "") {
  std::string in = qvtest::name("in.txt"), out = qvtest::name("out.txt"), err = qvtest::name("err.txt");
  // The unnamed stream closes at the end of this statement, so the input is complete on disk
  // before the command reads it; binary mode keeps a "\r\n" as written.
  std::ofstream(in, std::ios::binary) << input;
  std::string command = "'" + tool() + "' " + options + " < '" + in + "' > '" + out + "' 2> '" + err + "'";
  int st = std::system(command.c_str());
  Result r;
  if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
  r.out = qvtest::slurp(out);
  r.err = qvtest::slurp(err);
  return r;
}

// Row 3 of 2s on a board of 8s, as 187 digits row by row.
std::string cheap_row_board(int row, char rest = '8') {
  std::string b(187, rest);
  // Rows count from 0: row 3 fills positions 51 to 67.
  for (int c = 0; c < 17; c++) b[row * 17 + c] = '2';
  return b;
}

TEST(Dari8PathsTool, AnswersEveryBoardLikeTheOdometer) {
  ASSERT_TRUE(std::filesystem::exists(tool())) << tool();
  std::string spaced;
  // The same kind of board with a blank after each digit and a "\r\n" ending must be read like the
  // plain one.
  for (char ch : cheap_row_board(7)) spaced += std::string(1, ch) + " ";
  std::string input = cheap_row_board(3) + "\n" + spaced + "\r\n" + std::string(187, '1') + "\n";
  // Each line holds the cost, the direction, the start row and 16 step codes. A row of 2s costs 17
  // x 2 = 34; on the board of 1s every row costs 17 and row 0 is kept.
  const std::string want =
      "34 1 3 1 3 1 3 1 3 1 3 1 3 1 3 1 3 1 3\n"
      "34 1 7 1 3 1 3 1 3 1 3 1 3 1 3 1 3 1 3\n"
      "17 1 0 1 3 1 3 1 3 1 3 1 3 1 3 1 3 1 3\n";
  for (const char* options : {"", "--literal"}) {
    Result r = run_tool(input, options);
    EXPECT_EQ(r.status, 0) << options << r.err;
    EXPECT_EQ(r.out, want) << options;
    EXPECT_EQ(r.err, "") << options;
  }
}

TEST(Dari8PathsTool, LinesThatAreNotBoardsAreNamedAndSkipped) {
  std::string input = cheap_row_board(3) + "\n" +            // 1: fine
                      cheap_row_board(3).substr(1) + "\n" +  // 2: 186 values
                      cheap_row_board(3) + "9\n" +           // 3: a 9
                      "\n" +                                 // 4: empty
                      cheap_row_board(3) + "1\n" +           // 5: 188 values
                      cheap_row_board(5) + "\n";             // 6: fine
  Result r = run_tool(input);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out,
            "34 1 3 1 3 1 3 1 3 1 3 1 3 1 3 1 3 1 3\n"
            "34 1 5 1 3 1 3 1 3 1 3 1 3 1 3 1 3 1 3\n");
  for (const char* line : {"line 2 ", "line 3 ", "line 4 ", "line 5 "})
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
  EXPECT_EQ(r.err.find("line 1 "), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("line 6 "), std::string::npos) << r.err;

  // With empty input, no bad board can account for the status 2.
  EXPECT_EQ(run_tool("", "--bogus").status, 2);
}

}  // namespace dari8_paths_tool_test
