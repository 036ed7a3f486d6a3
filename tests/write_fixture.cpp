// Writes one of the test suite's position files to standard output, for the
// tests that run the program itself.
//
// usage: write_fixture NAME [LABEL]
// where NAME is one of those that named_position knows; with a LABEL, the
// file ends one byte into the first field of that label.
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "test_fixtures.h"

int main(int argc, char** argv) {
  PositionFixture position;
  if (argc < 2 || argc > 3 || !named_position(argv[1], position)) {
    std::fprintf(stderr, "usage: write_fixture NAME [LABEL]\n");
    return 2;
  }
  std::string bytes = encode_position(position);
  if (argc == 3) bytes.resize(item_start(position, field_of(argv[2])) + 1);
#ifdef _WIN32
  // A position file, not text: no LF becomes CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fclose(stdout) != 0) {
    std::perror("write_fixture");
    return 1;
  }
  return 0;
}
