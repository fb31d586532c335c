// Start-up: wall time from exec of the real game to its exit right after the
// first menu frame has been drawn and presented (`--frames 1`), in a window,
// so it counts loading the libraries, the window and GL context, the sound
// device, the progress store, the menu build, the first frame and the exit.
// Goal under 300 ms. Needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The game of the same build tree: <build>/bench/this -> <build>/src/shuttle-duty.
std::filesystem::path game() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "src" / "shuttle-duty";
}

// Runs the game once; returns its exit status, or -1 when it could not start.
int runOnce(const std::string& path, const std::string& dataDir) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    execl(path.c_str(), path.c_str(), "--ads", "none", "--data-dir", dataDir.c_str(), "--frames", "1",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void StartToFirstMenuFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  const std::string path = game().string();
  if (access(path.c_str(), X_OK) != 0) {
    state.SkipWithError(("game not built: " + path).c_str());
    return;
  }
  const auto dataDir = std::filesystem::temp_directory_path() / ("menu_startup_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(dataDir);
  // A first run creates the progress store and warms the GL shader cache,
  // as any start after the very first one finds them.
  runOnce(path, dataDir.string());
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int code = runOnce(path, dataDir.string());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (code != 0) {
      state.SkipWithError(("the game exited with " + std::to_string(code)).c_str());
      break;
    }
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(StartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
