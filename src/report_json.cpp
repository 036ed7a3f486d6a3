/*
 * Builds one JSON object in three parts: the header opens the rows array, each row adds an
 * element, and the end closes the array and the object. The parts are valid JSON only when written
 * in that order, with one header and one end. Each part is put together in an OutputLine and
 * handed on by write(). Keys and punctuation are literals, while string values pass through
 * add_json_string, which escapes them byte by byte.
 */
#include "report_json.h"

#include <cstring>

#include "terminal_text.h"

namespace {

const char* kind_name(FieldEncoding encoding) {
  switch (encoding) {
    case FieldEncoding::kShortField:
      return "short field";
    case FieldEncoding::kCountedText:
      return "counted text";
    case FieldEncoding::kBoardPoint:
      return "board point";
  }
  return "";
}

// `opened` has to be tested first: a FileOutcome starts out as kReading, so a file that never
// opened would otherwise come out as "reading".
const char* outcome_name(const FileOutcome& outcome) {
  if (!outcome.opened) return "not opened";
  switch (outcome.state) {
    case ReadState::kReading:
      return "reading";
    case ReadState::kEnded:
      return "ended";
    case ReadState::kFailed:
      return "failed";
  }
  return "";
}

// The byte is unsigned so that those from 0x80 up fail the `< 0x20` test and pass unchanged, which
// keeps multi-byte UTF-8 characters whole.
void add_json_char(OutputLine& line, unsigned char c) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  if (c == '"' || c == '\\') {
    line.add('\\');
    line.add(static_cast<char>(c));
  } else if (c < 0x20 || c == 0x7f) {
    line.add("\\u00");
    line.add(kHexDigits[c >> 4]);
    line.add(kHexDigits[c & 0xf]);
  } else {
    line.add(static_cast<char>(c));
  }
}

void add_shown_string(OutputLine& line, const char* text) {
  add_json_string(line, text, std::strlen(text), true);
}

void add_program_string(OutputLine& line, const char* text) {
  add_json_string(line, text, std::strlen(text), false);
}

// The row's item picks which optional is looked at. An unset one leaves the switch and becomes
// null, so "values" keeps two entries.
void add_value(OutputLine& line, const ReportRow& row, const ItemValue& value) {
  switch (row.item.encoding) {
    case FieldEncoding::kShortField:
      if (value.number) {
        line.add_number(*value.number);
        return;
      }
      break;
    case FieldEncoding::kCountedText:
      if (value.text) {
        add_shown_string(line, value.text->chars);
        return;
      }
      break;
    case FieldEncoding::kBoardPoint:
      if (value.point) {
        line.add('[');
        line.add_number(value.point->first);
        line.add(',');
        line.add_number(value.point->second);
        line.add(']');
        return;
      }
      break;
  }
  line.add("null");
}

}  // namespace

void add_json_string(OutputLine& line, const char* text, std::size_t size,
                     bool shown) {
  line.add('"');
  if (shown) {
    // Escaping comes after show_text, so a backslash among the bytes it hands over is doubled and
    // parses back to one.
    show_text(text, size, TerminalCharset::kUtf8,
              [&line](const ShownCharacter& character) {
                for (std::size_t i = 0; i < character.length; ++i)
                  add_json_char(line,
                                static_cast<unsigned char>(character.chars[i]));
              });
  } else {
    for (std::size_t i = 0; i < size; ++i)
      add_json_char(line, static_cast<unsigned char>(text[i]));
  }
  line.add('"');
}

void write_json_header(OutputStream& out, const char* first_name,
                       const char* second_name) {
  OutputLine line(out);
  line.add("{\"names\":[");
  add_shown_string(line, first_name);
  line.add(',');
  add_shown_string(line, second_name);
  line.add("],\n\"rows\":[");
  line.write();
}

void write_json_row(OutputStream& out, const ReportRow& row, bool first) {
  OutputLine line(out);
  // The comma goes before a row, since JSON allows none after the last one.
  if (!first) line.add(",\n");
  line.add("{\"kind\":");
  add_program_string(line, kind_name(row.item.encoding));
  line.add(",\"label\":");
  add_program_string(line, row.item.label);
  line.add(",\"point\":");
  line.add_number(row.item.board_point);
  line.add(",\"values\":[");
  add_value(line, row, row.first);
  line.add(',');
  add_value(line, row, row.second);
  line.add("]}");
  line.write();
}

void write_json_end(OutputStream& out, const FileOutcome (&outcomes)[2],
                    int status, const char* messages, std::size_t messages_size,
                    std::size_t report_size) {
  OutputLine line(out);
  line.add("],\n\"outcomes\":[");
  add_program_string(line, outcome_name(outcomes[0]));
  line.add(',');
  add_program_string(line, outcome_name(outcomes[1]));
  line.add("],\"status\":");
  line.add_number(status);
  line.add(",\"messages\":");
  add_json_string(line, messages, messages_size, false);
  line.add(",\"reportSize\":");
  line.add_number(static_cast<long long>(report_size));
  line.add("}\n");
  line.write();
}
