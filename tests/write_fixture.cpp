// Writes one of the test suite's position files to standard output, for the
// tests that run the program itself.
//
// usage: write_fixture NAME
// where NAME is one of those that named_position knows.
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "test_fixtures.h"

int main(int argc, char** argv) {
  PositionFixture position;
  if (argc != 2 || !named_position(argv[1], position)) {
    std::fprintf(stderr, "usage: write_fixture NAME\n");
    return 2;
  }
  const std::string bytes = encode_position(position);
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
