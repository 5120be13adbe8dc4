// The files spreadsheets and survey software export, through the built program: quotes, byte-order
// marks, separators, columns by name or position, decimal commas and the error column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_process.h"

namespace quorvel {
namespace {

// Gives the built program tables in the forms spreadsheets write and compares the table that comes
// back byte for byte. The first test passes each input directly, with no file name, and checks
// only that error text appears when the status is not 0. The other two use a scratch directory to
// check what is said, and that nothing is written, when a file cannot be read or opened. Across
// them the status is 1 when a row gave no circle and 2 when no table could be made.
TEST(SpreadsheetFiles, EachFormReadsAsASpreadsheetWritesIt) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    std::string input;
    std::string output;
    // Also 1 with --skip-errors: rows left out of the table still count.
    int status = 0;
  };
  // Without a header, --columns=2,3,5,6,8,9 names only the chosen columns and leaves 1, 4 and 7
  // blank in the header written. Empty fields beyond the header's width are dropped, so the
  // results of 0,0,2,0,0,2,, follow its sixth field. In the row of B, an empty remark and three
  // empty results stand before the error. One literal is split after \xBF because the hex escape
  // would take in the 0 that follows.
  const Case cases[] = {
      {"quoted fields, a quote doubled inside quotes",
       {},
       "\"n1\",\"e1\",\"n2\",\"e2\",\"n3\",\"e3\",\"remark\"\n"
       "\"0\",\"0\",\"2\",\"0\",\"0\",\"2\",\"peg \"\"A\"\", north\"\n",
       "\"n1\",\"e1\",\"n2\",\"e2\",\"n3\",\"e3\",\"remark\",center_n,center_e,radius,error\n"
       "\"0\",\"0\",\"2\",\"0\",\"0\",\"2\",\"peg \"\"A\"\", north\",1,1,1.4142,\n"},
      {"a byte-order mark before a header, kept with the CR LF line ends",
       {},
       "\xEF\xBB\xBFn1,e1,n2,e2,n3,e3\r\n0,0,2,0,0,2\r\n",
       "\xEF\xBB\xBFn1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\r\n"
       "0,0,2,0,0,2,1,1,1.4142,\r\n"},
      {"a byte-order mark before the first number",
       {},
       "\xEF\xBB\xBF"
       "0,0,2,0,0,2\n",
       "\xEF\xBB\xBFn1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\n0,0,2,0,0,2,1,1,1.4142,\n"},
      {"a semicolon file with empty cells",
       {},
       "N1;E1;N2;E2;N3;E3\n0;0;2;0;0;2\n0;0;;0;0;2\n",
       "N1;E1;N2;E2;N3;E3;center_n;center_e;radius;error\n0;0;2;0;0;2;1;1;1.4142;\n"
       "0;0;;0;0;2;;;;field 3 is empty\n",
       1},
      {"a tab file with empty cells",
       {},
       "n1\te1\tn2\te2\tn3\te3\n0\t0\t2\t0\t0\t2\n5\t\t0\t2\t0\t2\n",
       "n1\te1\tn2\te2\tn3\te3\tcenter_n\tcenter_e\tradius\terror\n0\t0\t2\t0\t0\t2\t1\t1\t1."
       "4142\t\n"
       "5\t\t0\t2\t0\t2\t\t\t\tfield 2 is empty\n",
       1},
      {"trailing empty columns",
       {},
       "n1,e1,n2,e2,n3,e3\n0,0,2,0,0,2,,\n3,7,3,1,5,1,,,,\n",
       "n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\n0,0,2,0,0,2,1,1,1.4142,\n"
       "3,7,3,1,5,1,4,4,3.1623,\n"},
      {"a names column and a remark passed through in their places",
       {},
       "point,n1,e1,n2,e2,n3,e3,remark\nA,0,0,2,0,0,2,found\nB,0,0,1,1,2,2,\n",
       "point,n1,e1,n2,e2,n3,e3,remark,center_n,center_e,radius,error\n"
       "A,0,0,2,0,0,2,found,1,1,1.4142,\n"
       "B,0,0,1,1,2,2,,,,,points may all be on same line\n",
       1},
      {"columns by header name in another order and case",
       {},
       "E1,N1,id,e2,N2,E3,n3\n0,0,7,0,2,2,0\n",
       "E1,N1,id,e2,N2,E3,n3,center_n,center_e,radius,error\n0,0,7,0,2,2,0,1,1,1.4142,\n"},
      {"x and y names with --xy",
       {"--xy"},
       "X1,Y1,X2,Y2,X3,Y3\n0,0,2,0,0,2\n",
       "X1,Y1,X2,Y2,X3,Y3,center_x,center_y,radius,error\n0,0,2,0,0,2,1,1,1.4142,\n"},
      {"--columns by position, without a header",
       {"--columns=2,3,5,6,8,9"},
       "A,0,0,B,2,0,C,0,2\n",
       ",n1,e1,,n2,e2,,n3,e3,center_n,center_e,radius,error\nA,0,0,B,2,0,C,0,2,1,1,1.4142,\n"},
      {"--columns by name",
       {"--columns", "N_A,E_A,N_B,E_B,N_C,E_C"},
       "ID,N_A,E_A,N_B,E_B,N_C,E_C\n17,0,0,2,0,0,2\n",
       "ID,N_A,E_A,N_B,E_B,N_C,E_C,center_n,center_e,radius,error\n17,0,0,2,0,0,2,1,1,1.4142,\n"},
      {"--decimal-comma in and out, with semicolons",
       {"--decimal-comma"},
       "n1;e1;n2;e2;n3;e3\n0;0;2,5;0;0;2,5\n0,5;0;1.5;0;0;2\n",
       "n1;e1;n2;e2;n3;e3;center_n;center_e;radius;error\n0;0;2,5;0;0;2,5;1,25;1,25;1,7678;\n"
       "0,5;0;1.5;0;0;2;;;;\"field 3: \"\"1.5\"\" is not a plain number\"\n",
       1},
      {"--decimal-comma with tabs",
       {"--decimal-comma", "-p", "2"},
       "0\t0\t2,5\t0\t0\t2,5\n",
       "n1\te1\tn2\te2\tn3\te3\tcenter_n\tcenter_e\tradius\terror\n"
       "0\t0\t2,5\t0\t0\t2,5\t1,25\t1,25\t1,77\t\n"},
      {"a separator given for a file whose first row would say another, and another for the output",
       {"--separator=tab", "--columns=2,3,4,5,6,7", "--output-separator=,"},
       "peg, north; 2\t0\t0\t2\t0\t0\t2\n",
       ",n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\n"
       "\"peg, north; 2\",0,0,2,0,0,2,1,1,1.4142,\n"},
      {"--skip-errors: only circles, no error column",
       {"--skip-errors"},
       "n1,e1,n2,e2,n3,e3\n0,0,2,0,0,2\n0,0,1,1,2,2\n1,x,3,4,5,6\n3,7,3,1,5,1\n",
       "n1,e1,n2,e2,n3,e3,center_n,center_e,radius\n0,0,2,0,0,2,1,1,1.4142\n3,7,3,1,5,1,4,4,3."
       "1623\n",
       1},
      {"--places 9, with a space",
       {"--places", "9"},
       "0,0,2,0,0,2\n",
       "n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\n0,0,2,0,0,2,1,1,1.414213562,\n"},
      {"-p9",
       {"-p9"},
       "0,0,2,0,0,2\n",
       "n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\n0,0,2,0,0,2,1,1,1.414213562,\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--batch"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const BatchProcess run = RunQuorvel(args, c.input);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.status, c.status);
    // The text itself is not compared, but it is printed if this check fails.
    EXPECT_EQ(run.errorOutput.empty(), c.status == 0) << run.errorOutput;
  }
}

// The row of six numbers could be read by position, but a header that has n1, e1 and n2 must name
// the rest too. The message gives the first one missing, e2.
TEST(SpreadsheetFiles, AHeaderThatNamesSomeCoordinatesButNotAllIsAFileThatCannotBeRead) {
  ScratchDirectory directory;
  const std::string file = directory.Write("half.csv", "n1,e1,n2,x,y,z\n0,0,2,0,0,2\n");
  const BatchProcess run = RunQuorvel({"--batch", file});
  // Not even a header line, unlike for the empty file in the next test.
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errorOutput, "quorvel: " + file +
                                 ":1: the header names n1 to e3 but not e2; choose the columns "
                                 "with --columns\n");
  EXPECT_EQ(run.status, 2);
  // Names in --columns must be looked up in a header, and this input begins with a row of numbers.
  const BatchProcess byName = RunQuorvel({"--batch", "--columns=a,b,c,d,e,f"}, "0,0,2,0,0,2\n");
  EXPECT_EQ(byName.status, 2);
  EXPECT_NE(byName.errorOutput.find("no header"), std::string::npos) << byName.errorOutput;
}

// The escape and bell characters in the file name must reach the terminal as visible text, not as
// controls it would act on.
TEST(SpreadsheetFiles, NothingIsWrittenWhenTheOnlyFileCannotBeOpenedAndItsNameIsShownAsText) {
  ScratchDirectory directory;
  const std::string missing = directory.path() + "/gone\x1b]0;owned\x07.csv";
  const BatchProcess run = RunQuorvel({"--batch", missing});
  EXPECT_EQ(run.output, "");
  // Each control byte becomes four characters, a backslash, x and two capital hex digits: the byte
  // 1b is shown as \x1B.
  EXPECT_EQ(run.errorOutput, "quorvel: " + directory.path() +
                                 "/gone\\x1B]0;owned\\x07.csv: No such file or directory\n");
  EXPECT_EQ(run.status, 2);
  // An empty file is opened: its output says what its rows would have been.
  const BatchProcess empty = RunQuorvel({"--batch", directory.Write("empty.csv", "")});
  // With no row to show a separator or a header, the comma and the names n1 to e3 are used.
  EXPECT_EQ(empty.output, "n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\n");
  EXPECT_EQ(empty.status, 0);
}

}  // namespace
}  // namespace quorvel
