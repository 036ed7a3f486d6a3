// One run of the program over two position files: the report, the messages
// about the files, and the exit status. The command line, the page, the
// fuzzer and the tests all run it.
#ifndef POSCOMPARE_RUN_COMPARISON_H_
#define POSCOMPARE_RUN_COMPARISON_H_

#include "output_stream.h"
#include "position_file.h"
#include "report_rows.h"

constexpr int kExitComplete = 0;  // both files complete, the report written
constexpr int kExitTrouble = 1;   // a file or the output failed
constexpr int kExitUsage = -1;    // not two arguments

// Opens the file `name` for the reader; a file that does not open makes a
// reader that says why.
PositionReader open_position_file(const char* name);

// Compares `first` and `second`: writes the report to `out`, and hands each
// of its rows to `rows` too when there is one. Values a file lacks show as
// "-", so the report is always whole. Once the report is flushed, says on
// `diagnostics` why a file lacked values; when a file did not open, there
// is no report, only the reason for each file that did not. Closes both
// files, then `out`. Returns kExitComplete when both files were complete
// and the whole report was written, else kExitTrouble.
int run_comparison(PositionReader& first, PositionReader& second,
                   OutputStream& out, OutputStream& diagnostics,
                   ReportRenderer* rows = nullptr);

#endif  // POSCOMPARE_RUN_COMPARISON_H_
