/*
 * Turns a stop request from outside into a call of the function given to ArretSurSignal. On POSIX
 * systems the handler sends a byte through a pipe to the watching thread, which makes the call; on
 * Windows the console handler calls it directly. The pipe and appelWindows are process-wide, so
 * only one ArretSurSignal may exist at a time.
 */
#include "host/arret.hpp"

#include <csignal>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kemora {

namespace {

#ifdef _WIN32
// Windows has no SIGTERM from outside: Ctrl+C and the console's close are its stop requests.
std::function<void()>* appelWindows = nullptr;

BOOL WINAPI surControleConsole(DWORD evenement) {
  if (evenement != CTRL_C_EVENT && evenement != CTRL_BREAK_EVENT && evenement != CTRL_CLOSE_EVENT) return FALSE;
  if (appelWindows) (*appelWindows)();
  return TRUE;
}
#else
// A signal handler may only write to a pipe; the watching thread does the real work.
int tube[2] = {-1, -1};
constexpr char octetSignal = 's';
constexpr char octetFin = 'f';

void surSignal(int) {
  const char c = octetSignal;
  [[maybe_unused]] const auto n = write(tube[1], &c, 1);
}

void installer(void (*traitant)(int)) {
  struct sigaction action {};
  action.sa_handler = traitant;
  sigemptyset(&action.sa_mask);
  // Lets many interrupted system calls resume rather than fail with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}
#endif

}  // namespace

ArretSurSignal::ArretSurSignal(std::function<void()> arreter) : arreter_(std::move(arreter)) {
#ifdef _WIN32
  appelWindows = &arreter_;
  SetConsoleCtrlHandler(surControleConsole, TRUE);
#else
  // Without a pipe no thread starts and the signals keep their current handling; the destructor
  // then has nothing to undo.
  if (pipe(tube) != 0) return;
  fcntl(tube[0], F_SETFD, FD_CLOEXEC);
  fcntl(tube[1], F_SETFD, FD_CLOEXEC);
  veilleur_ = std::thread([this] {
    char c = 0;
    while (read(tube[0], &c, 1) == 1) {
      if (c == octetFin) return;
      installer(SIG_DFL);
      arreter_();
      return;
    }
  });
  installer(surSignal);
#endif
}

ArretSurSignal::~ArretSurSignal() {
#ifdef _WIN32
  SetConsoleCtrlHandler(surControleConsole, FALSE);
  appelWindows = nullptr;
#else
  if (!veilleur_.joinable()) return;
  // The handler is removed before the pipe closes, so no later signal writes to a closed
  // descriptor.
  installer(SIG_DFL);
  const char c = octetFin;
  [[maybe_unused]] const auto n = write(tube[1], &c, 1);
  veilleur_.join();
  close(tube[0]);
  close(tube[1]);
  tube[0] = tube[1] = -1;
#endif
}

}  // namespace kemora
