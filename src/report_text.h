// The report as text, the way the command line writes it: a line for the
// header, a line for each field and a row for each board point.
#ifndef POSCOMPARE_REPORT_TEXT_H_
#define POSCOMPARE_REPORT_TEXT_H_

#include <cstddef>

#include "output_stream.h"
#include "report_rows.h"

// The columns from one tab stop to the next, as terminals and expand(1)
// take them.
constexpr std::size_t kTabWidth = 8;

// The tabs after a field line's label and its colon: the values start at
// the second tab stop, so a label that ends before the first one takes two.
constexpr int field_line_tabs(std::size_t label_length) {
  return label_length + 1 < kTabWidth ? 2 : 1;
}

// Writes each row as its own line to `out`, in one call each.
class TextReport final : public ReportRenderer {
 public:
  explicit TextReport(OutputStream& out) : out_(out) {}

  void header(const char* first_name, const char* second_name) override;
  void row(const ReportRow& row) override;

 private:
  OutputStream& out_;
};

#endif  // POSCOMPARE_REPORT_TEXT_H_
