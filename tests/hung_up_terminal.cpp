// Runs a program with its standard output on a terminal that has hung up:
// a pseudo-terminal whose other side is closed, so that every write to it
// fails with EIO. Exits with the program's status, or 128 and the signal
// that ended it.
//
// usage: hung_up_terminal PROGRAM [ARGUMENT...]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hung_up_terminal PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const int controller = posix_openpt(O_RDWR | O_NOCTTY);
  if (controller < 0 || grantpt(controller) != 0 || unlockpt(controller) != 0) {
    std::perror("hung_up_terminal: posix_openpt");
    return 2;
  }
  const char* name = ptsname(controller);
  const int terminal = name != nullptr ? open(name, O_RDWR | O_NOCTTY) : -1;
  if (terminal < 0) {
    std::perror("hung_up_terminal: open");
    return 2;
  }
  close(controller);
  const pid_t child = fork();
  if (child == 0) {
    dup2(terminal, STDOUT_FILENO);
    close(terminal);
    execv(argv[1], argv + 1);
    std::perror("hung_up_terminal: execv");
    _exit(127);
  }
  close(terminal);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    std::perror("hung_up_terminal: fork");
    return 2;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
