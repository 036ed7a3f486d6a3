// Writes the parts of the manual that are made from the layout: the counts,
// the list of the field lines, the format table, a complete file's bytes.
// Each part is its lines between two roff comments,
//
//   .\" regenerate NAME: made from the layout by bash .ci/regenerate
//   .\" regenerate end
//
// the same two that stand around it in man/poscompare.1, where
// .ci/regenerate puts it.
//
// usage: write_manual_layout
#include <cstdio>
#include <cstring>

#include "position_file.h"
#include "report_text.h"

namespace {

// The roff source's lines stay under this width.
constexpr int kLineWidth = 75;

// Words filled into lines of at most kLineWidth columns, as the manual's
// source is written, a label kept whole on its line. No word starts with a
// roff control character, so none at the start of a line makes it a
// request.
struct Filled {
  // Columns already written on the current output line. Zero means the line is empty, so the next
  // word needs neither a space nor a newline before it.
  int column = 0;
};

// `text` is measured and written whole, spaces included, which is why labels come here directly
// and prose goes through words(). At column 70 a word of 4 still fits (70 + 1 + 4 = 75), while one
// of 5 starts a new line. A word wider than the limit is not split.
void word(Filled& filled, const char* text) {
  const int length = static_cast<int>(std::strlen(text));
  if (filled.column > 0 && filled.column + 1 + length > kLineWidth) {
    std::putchar('\n');
    filled.column = 0;
  }
  if (filled.column > 0) {
    std::putchar(' ');
    ++filled.column;
  }
  std::fputs(text, stdout);
  filled.column += length;
}

// Each word of `text`, filled.
void words(Filled& filled, const char* text) {
  // word() needs a terminated string, so each word is copied out of `text` first.
  char one[64];
  const char* at = text;
  while (*at != '\0') {
    while (*at == ' ') ++at;
    const std::size_t length = std::strcspn(at, " ");
    // Spaces at the end of `text` leave nothing to copy; without this stop an empty word would add
    // a stray space.
    if (length == 0) break;
    static_assert(sizeof one > 2 * sizeof "Match score P1", "room for a word");
    // The comparison keeps one byte for the terminator, so 63 characters is the longest word that
    // fits. A longer one ends the call with the rest of `text` unwritten, so callers must pass
    // short words.
    if (length >= sizeof one) return;
    std::memcpy(one, at, length);
    one[length] = '\0';
    word(filled, one);
    at += length;
  }
}

// `text` right behind the last word, as a comma is.
void behind(Filled& filled, const char* text) {
  // No width check here: a line break in the roff source would become a space before the
  // punctuation. The column still advances, so the next word() takes it into account.
  std::fputs(text, stdout);
  filled.column += static_cast<int>(std::strlen(text));
}

// Must come before any direct printf or puts that follows filled words, or that output would
// continue the open line and a roff request in it would not start at the margin.
void end_lines(Filled& filled) {
  if (filled.column > 0) std::putchar('\n');
  filled.column = 0;
}

void begin(const char* name) {
  std::printf(
      ".\\\" regenerate %s: made from the layout by bash .ci/regenerate\n",
      name);
}

void end() { std::puts(".\\\" regenerate end"); }

// `wanted` is a predicate on one field. list_fields() calls it again after counting, so it has to
// give the same answer both times for the commas and the "and" to fall right.
template <typename Wanted>
int count_fields(Wanted wanted) {
  int count = 0;
  for (const FieldLayout& field : kFieldLayout) count += wanted(field) ? 1 : 0;
  return count;
}

// The labels of the fields that `wanted` picks, as a list: "A", "A and B",
// "A, B and C".
template <typename Wanted>
void list_fields(Filled& filled, Wanted wanted) {
  const int count = count_fields(wanted);
  int listed = 0;
  for (const FieldLayout& field : kFieldLayout) {
    if (!wanted(field)) continue;
    ++listed;
    if (listed > 1 && listed == count) word(filled, "and");
    word(filled, field.label);
    // With three labels, only the first gets a comma: 1 < 2 holds, 2 < 2 does not, and the third
    // is preceded by "and". A single label gets neither.
    if (listed < count - 1) behind(filled, ",");
  }
}

int text_count() {
  return count_fields([](const FieldLayout& field) {
    return field.encoding == FieldEncoding::kCountedText;
  });
}

const char* number_word(int number) {
  static constexpr const char* kWords[] = {"no",   "one",  "two", "three",
                                           "four", "five", "six"};
  // Numbers outside the table, negative ones included, read "several" instead of indexing past it.
  return number >= 0 && number < 7 ? kWords[number] : "several";
}

void points() {
  begin("points");
  std::printf("a board of %d points;\n", kBoardPoints);
  end();
}

void report_lines() {
  begin("report-lines");
  std::printf("The report has %d lines,\n", 1 + kLayoutItems);
  end();
}

void field_lines() {
  begin("field-lines");
  std::printf(".TP\n%d field lines\n", kFieldCount);
  Filled filled;
  words(filled, "One for each field, in file order:");
  for (int index = 0; index < kFieldCount; ++index) {
    const char* label = kFieldLayout[index].label;
    // How many earlier fields share this label. The second field of a name has one before it and
    // takes kOrdinals[0], "second"; from the fifth on the remark says "further".
    int before = 0;
    for (int other = 0; other < index; ++other)
      if (std::strcmp(kFieldLayout[other].label, label) == 0) ++before;
    if (index > 0 && index == kFieldCount - 1) word(filled, "and");
    word(filled, label);
    if (before > 0) {
      static constexpr const char* kOrdinals[] = {"second", "third", "fourth"};
      char remark[64];
      std::snprintf(remark, sizeof remark, "(a %s field of that name)",
                    before <= 3 ? kOrdinals[before - 1] : "further");
      // The remark goes between the label and its comma, and through words(), so it may break at
      // its spaces where the label may not.
      words(filled, remark);
    }
    // The last two fields get no comma here: "and" follows the one, and the full stop after the
    // loop closes the other.
    if (index < kFieldCount - 2) behind(filled, ",");
  }
  behind(filled, ".");
  end_lines(filled);

  // Asks field_line_tabs() for the tab count instead of repeating a length limit, so the sentence
  // follows whatever that function decides.
  const auto two_tabs = [](const FieldLayout& field) {
    return field_line_tabs(std::strlen(field.label)) == 2;
  };
  const int short_labels = count_fields(two_tabs);
  words(filled, "Each line is the label, a colon, a tab");
  if (short_labels > 0) {
    words(filled, short_labels == 1 ? "(two after the short label"
                                    : "(two after the short labels");
    list_fields(filled, two_tabs);
    behind(filled, ")");
  }
  // Closes the clause in both cases, giving "a tab," without short labels and ")," behind the list
  // with them.
  behind(filled, ",");
  words(filled,
        "the first file's value, two tabs and the second file's value.");
  end_lines(filled);

  const auto magnitude = [](const FieldLayout& field) {
    return field.display == NumberDisplay::kMagnitude;
  };
  words(filled,
        "Numbers are shown in decimal exactly as stored, with no check");
  const int unsigned_fields = count_fields(magnitude);
  if (unsigned_fields == 0) {
    words(filled, "of their range.");
  } else {
    words(filled, "of their range;");
    list_fields(filled, magnitude);
    words(filled, unsigned_fields == 1 ? "alone is shown without its sign,"
                                       : "alone are shown without their sign,");
    // The doubled backslash writes \-3 to the roff source, where \- is the minus sign.
    words(filled, "so that a stored \\-3 and a stored 3 both show as 3.");
  }
  end_lines(filled);
  // These lines are already broken by hand and bypass `filled`, which is why end_lines() comes
  // first.
  std::printf(
      "Texts are shown up to %d bytes, as stored (escaped on a terminal, see\n"
      "below), and end at any zero byte within them.\n",
      kMaxTextLength);
  end();
}

void board_rows() {
  begin("board-rows");
  std::printf(
      ".TP\n%d board rows\n"
      "One for each board point, from point 0 to point %d, with no point "
      "number:\n",
      kBoardPoints, kBoardPoints - 1);
  end();
}

void text_length() {
  begin("text-length");
  std::printf("A text thus holds at most %d bytes.\n", kMaxTextLength);
  end();
}

void length_bytes() {
  const int texts = text_count();
  begin("length-bytes");
  for (int text = 1; text <= texts; ++text) {
    if (text == texts && texts > 1) std::puts("and");
    // Three texts give ".IR L1 ,", ".I L2", "and", ".I L3". The .IR request alternates italic and
    // roman, so the comma is set upright right behind the name.
    std::printf(text < texts - 1 ? ".IR L%d ,\n" : ".I L%d\n", text);
  }
  const char* first = "";
  for (const FieldLayout& field : kFieldLayout)
    if (field.encoding == FieldEncoding::kCountedText && *first == '\0')
      first = field.label;
  std::printf(
      "are the length bytes of the %s texts, so every offset behind %s\n"
      "moves with them.\n",
      number_word(texts), first);
  end();
}

// A column of the table: its cells are left-aligned, two spaces after the
// widest one.
struct Cell {
  char text[32];
};

// "+Ln" behind the cell's text, for the length byte of text n.
void append_length(Cell& cell, int text) {
  // Every cell was filled by snprintf within its size, so `used` is below that size and the
  // remaining room is at least one byte.
  const std::size_t used = std::strlen(cell.text);
  std::snprintf(cell.text + used, sizeof cell.text - used, "+L%d", text);
}

// One row for each field plus one for the whole board. Offsets are kept in two parts: `offset`
// sums the fixed bytes, and `texts` counts the texts already passed, whose lengths appear as +Ln.
// All rows are built before printing because the column widths depend on the widest cell.
void table() {
  Cell offsets[kFieldCount + 1];
  Cell sizes[kFieldCount + 1];
  Cell encodings[kFieldCount + 1];
  const char* labels[kFieldCount + 1];
  int offset = 0;
  int texts = 0;
  int rows = 0;
  for (int index = 0; index < kLayoutItems; ++index) {
    const LayoutItem item = layout_item(index);
    // Point 0 stands for the whole board, so the other points add no row.
    if (item.encoding == FieldEncoding::kBoardPoint && item.board_point > 0)
      continue;
    std::snprintf(offsets[rows].text, sizeof offsets[rows].text, "%d", offset);
    // Runs before the switch raises `texts`, so a text's own length is missing from its offset and
    // first appears in the next row. If a text starts at 4 and has 1 fixed byte, the next item is
    // at 5+L1.
    for (int text = 1; text <= texts; ++text)
      append_length(offsets[rows], text);
    switch (item.encoding) {
      case FieldEncoding::kShortField:
        std::snprintf(sizes[rows].text, sizeof sizes[rows].text, "%d",
                      fixed_item_bytes(item.encoding));
        std::snprintf(encodings[rows].text, sizeof encodings[rows].text,
                      "short");
        break;
      case FieldEncoding::kCountedText:
        ++texts;
        std::snprintf(sizes[rows].text, sizeof sizes[rows].text, "%d+L%d",
                      fixed_item_bytes(item.encoding), texts);
        std::snprintf(encodings[rows].text, sizeof encodings[rows].text,
                      "text");
        break;
      case FieldEncoding::kBoardPoint:
        std::snprintf(sizes[rows].text, sizeof sizes[rows].text, "%d",
                      kBoardPoints * kBoardPointBytes);
        std::snprintf(encodings[rows].text, sizeof encodings[rows].text,
                      "board");
        break;
    }
    labels[rows] = item.label;
    offset += fixed_item_bytes(item.encoding);
    ++rows;
  }
  // The heading counts as a cell: under "offset", 6 characters, cells of at most 5 still give a
  // width of 8 with the two spaces.
  const auto width = [rows](const Cell* column, const char* heading) {
    std::size_t widest = std::strlen(heading);
    for (int row = 0; row < rows; ++row)
      if (std::strlen(column[row].text) > widest)
        widest = std::strlen(column[row].text);
    return static_cast<int>(widest) + 2;
  };
  const int offset_width = width(offsets, "offset");
  const int size_width = width(sizes, "size");
  const int encoding_width = width(encodings, "encoding");
  begin("table");
  // Between .EX and .EE roff does not fill lines, so the padding survives as columns.
  std::printf(".EX\n%-*s%-*s%-*sfield\n", offset_width, "offset", size_width,
              "size", encoding_width, "encoding");
  for (int row = 0; row < rows; ++row) {
    std::printf("%-*s%-*s%-*s", offset_width, offsets[row].text, size_width,
                sizes[row].text, encoding_width, encodings[row].text);
    // The last row is taken to be the board, so the layout has to end with it. Its label is not
    // printed; the point count stands in its place.
    if (row < rows - 1) {
      std::printf("%s\n", labels[row]);
    } else {
      // The empty string padded to the three column widths puts "point 0 first" under the field
      // column.
      std::printf("%d points,\n%*spoint 0 first\n", kBoardPoints,
                  offset_width + size_width + encoding_width, "");
    }
  }
  std::puts(".EE");
  end();
}

void file_bytes() {
  begin("file-bytes");
  std::printf("A complete file is %d bytes plus its texts: %d +\n",
              kFixedFileBytes, kFixedFileBytes);
  const int texts = text_count();
  // Continues the sum begun above: with three texts, L1, +, L2, +, L3, then "bytes." to end the
  // sentence.
  for (int text = 1; text <= texts; ++text)
    std::printf(".I L%d\n%s\n", text, text < texts ? "+" : "bytes.");
  end();
}

}  // namespace

int main(int argc, char**) {
  if (argc != 1) {
    std::fputs("usage: write_manual_layout\n", stderr);
    return 2;
  }
  points();
  report_lines();
  field_lines();
  board_rows();
  text_length();
  length_bytes();
  table();
  file_bytes();
  // Output is buffered, so a full disk may only show when it is flushed; ferror() also catches a
  // write that failed earlier. Either one turns the exit status to 1, so a caller can tell a
  // cut-off result from a complete one.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("write_manual_layout");
    return 1;
  }
  return 0;
}
