// Runs the fuzz target once over each file named on the command line, so
// that the seed corpus is checked by every build, not only by clang's.
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size);

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::FILE* file = std::fopen(argv[i], "rb");
    if (file == nullptr) {
      std::perror(argv[i]);
      return 1;
    }
    std::vector<std::uint8_t> input;
    int c;
    while ((c = std::fgetc(file)) != EOF)
      input.push_back(static_cast<std::uint8_t>(c));
    std::fclose(file);
    LLVMFuzzerTestOneInput(input.data(), input.size());
    std::printf("%s: ok\n", argv[i]);
  }
  return argc > 1 ? 0 : 1;
}
