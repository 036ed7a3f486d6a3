// Runs the program named by its argument with an empty argument vector,
// not even a program name.
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: exec_without_args PROGRAM\n");
    return 2;
  }
  char* const no_args[] = {nullptr};
  execv(argv[1], no_args);
  std::perror(argv[1]);
  return 127;
}
