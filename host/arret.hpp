#pragma once
// SIGINT and SIGTERM end the application the way closing its window does: the event loop or the
// server returns, the store is closed and its journal folded into kemora.sqlite. Killed instead,
// the process would leave the latest records in kemora.sqlite-wal only.
#include <functional>
#include <thread>

namespace kemora {

class ArretSurSignal {
 public:
  // `arreter` runs once, on a thread of its own, at the first SIGINT or SIGTERM; a second one
  // then ends the process at once, for a stop that hangs.
  explicit ArretSurSignal(std::function<void()> arreter);
  ~ArretSurSignal();
  ArretSurSignal(const ArretSurSignal&) = delete;
  ArretSurSignal& operator=(const ArretSurSignal&) = delete;

 private:
  std::function<void()> arreter_;
  std::thread veilleur_;
};

}  // namespace kemora
