// The side-by-side report of two position files, and the messages about
// the files that follow it.
#ifndef POSCOMPARE_COMPARE_REPORT_H_
#define POSCOMPARE_COMPARE_REPORT_H_

#include "output_stream.h"
#include "position_file.h"

// Reads both files in step, up to the end of their boards, and writes the
// report to `out`: a header with the two names, a line per field and a row
// per board point. Values a file lacks show as "-", so the report is always
// whole. Then, once the report is flushed, says on `diagnostics` why a file
// lacked values. When a file did not open, there is no report: only the
// reason for each file that did not. Returns whether both files were
// complete; a failure of `out` is left to close_output.
bool compare_position_files(OutputStream& out, OutputStream& diagnostics,
                            PositionReader& first, PositionReader& second);

#endif  // POSCOMPARE_COMPARE_REPORT_H_
