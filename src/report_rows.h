// The side-by-side report of two position files, as rows: a header with the
// two names, then one row for each item of the layout with both files'
// values of it. Renderers turn the rows into the text report or the page's
// table.
#ifndef POSCOMPARE_REPORT_ROWS_H_
#define POSCOMPARE_REPORT_ROWS_H_

#include "position_file.h"

// One item of the layout with the two files' values of it, as the report
// shows them: a short field shown as a magnitude has lost its sign. A value
// a file lacks is not set.
struct ReportRow {
  const LayoutItem& item;
  const ItemValue& first;
  const ItemValue& second;
};

// Takes the report's rows, in order, each as soon as both files gave it.
class ReportRenderer {
 public:
  // The names the two files were opened by, first and second.
  virtual void header(const char* first_name, const char* second_name) = 0;
  virtual void row(const ReportRow& row) = 0;

 protected:
  ReportRenderer() = default;
  ReportRenderer(const ReportRenderer&) = default;
  ReportRenderer& operator=(const ReportRenderer&) = default;
  ~ReportRenderer() = default;
};

// Reads both files in step, up to the end of their boards, and hands
// `renderer` the header and then the row of every item, kLayoutItems rows
// in all, whatever the files hold. Both files must be open.
void walk_report(PositionReader& first, PositionReader& second,
                 ReportRenderer& renderer);

#endif  // POSCOMPARE_REPORT_ROWS_H_
