/*
 * Proves a level by running this same program on it as a child process with the autopilot on.
 * start() puts run() on a worker, which writes the level to a temporary folder, follows the
 * child's log through a pipe for progress, and then reads the recording the child left. The worker
 * shares only the atomic progress with the caller; the result comes back through the future, which
 * take() empties so that another proof can start.
 */
#include "editor/LevelProof.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "levels/LevelRules.h"
#include "levels/LevelSource.h"
#include "levels/RouteLine.h"
#include "platform/app/Replay.h"
#include "platform/core/SafeFile.h"
#include "platform/core/WorkerPool.h"

namespace {
namespace fs = std::filesystem;

// progress is atomic because the worker writes it while the editor reads it.
struct State {
  std::atomic<float> progress{0.0f};
  std::future<LevelProof::Result> job;
};
State& state() {
  static State s;
  return s;
}

// The route as the file draws it: where the bus stopped is told along it.
float metresAlong(const std::string& text, int mode, glm::vec3 at) {
  // A text that cannot be read gives 0 metres.
  const LevelSource source = LevelSource::parse(text, "level", mode);
  if (!source.error.empty()) return 0.0f;
  float s = 0.0f;
  RouteLine(source.route).distanceTo(at, &s);
  return s;
}

LevelProof::Result run(std::string text, int mode, float clock) {
  LevelProof::Result out;
  // Set first, so each early return below, and a child that leaves neither recording nor ending,
  // reports this reason.
  out.reason = "the proof could not be run";
  // mkdtemp replaces the six X in place, so the string must be writable and holds the real path
  // afterwards.
  std::string folderTemplate = (fs::temp_directory_path() / "shuttle-duty-proof-XXXXXX").string();
  if (!::mkdtemp(folderTemplate.data())) return out;
  const fs::path folder = folderTemplate;
  // The run plays the file as a level of the player's own, which names its mode.
  nlohmann::ordered_json level = nlohmann::ordered_json::parse(text, nullptr, false);
  if (!level.is_object()) return out;
  level["mode"] = LevelSource::modeName(mode);
  // These exact bytes go into the file and into the hash that names the recording, so both must
  // use this text and not the one passed in.
  const std::string proved = level.dump(2) + "\n";
  const fs::path file = folder / "level.json";
  std::string error;
  if (!platform::SafeFile::replace(file, proved, error)) return out;

  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // Two seconds more than the clock, so the clock can run out before the run is ended: 180 gives
  // 182.
  const std::string seconds = fmt::format("{:.0f}", clock + 2.0f);
  std::vector<std::string> args{self,          "--headless",    "--seed",       "1",           "--ads",     "none",
                                "--data-dir",  folder.string(), "--play-level", file.string(), "--vehicle", "0",
                                "--autopilot", "--log-stdout",  "--seconds",    seconds};
  // Points into the strings of args, which must stay unchanged until the spawn; the list ends with
  // a null, as posix_spawn requires.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The child's standard output goes into end 1 and is read here from end 0. This process closes
  // its own end 1 after the spawn, or the reading would never meet the end of the file.
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return out;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    return out;
  }
  FILE* lines = ::fdopen(pipeEnds[0], "r");
  nlohmann::json ending;
  std::string line;
  // Only lines closed by a newline are parsed; those that are not JSON objects are skipped.
  for (int c = lines ? std::fgetc(lines) : EOF; c != EOF; c = std::fgetc(lines)) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    line.clear();
    if (!event.is_object()) continue;
    if (event.contains("t") && event["t"].is_number()) {
      // With a clock of 180, an event at t = 91 gives 91 / 182 = 0.5.
      state().progress = std::min(event["t"].get<float>() / (clock + 2.0f), 1.0f);
    }
    // A later event replaces an earlier one, so the last is kept.
    if (event.contains("run")) ending = event["run"];
  }
  if (lines) std::fclose(lines);
  // The child has ended once this returns, so its recording is read only afterwards. The recording
  // decides the result, not the exit status.
  int status = 0;
  ::waitpid(child, &status, 0);

  platform::Replay best;
  const fs::path bestFile = folder / "replays" / ("custom-" + platform::Replay::hash(proved) + "-best.sdreplay");
  if (platform::Replay::load(bestFile, best, error) && best.completed) {
    out.completed = true;
    out.seconds = best.playTime;
    out.reason.clear();
  } else if (ending.is_object()) {
    if (ending.contains("bus_mm") && ending["bus_mm"].is_array() && ending["bus_mm"].size() == 3) {
      // Millimetres to metres, 12500 to 12.5; the height is left out.
      const glm::vec3 at(ending["bus_mm"][0].get<float>() / 1000.0f, 0.0f, ending["bus_mm"][2].get<float>() / 1000.0f);
      out.stoppedAt = metresAlong(proved, mode, at);
    }
    const bool ended = ending.value("ended", false);
    const std::string shown = ending.value("clock", std::string());
    // The clock is looked at first, so a level that ended at zero is told as out of time and not
    // just as failed.
    out.reason = shown == "00 : 00" ? "the time ran out"
                 : ended            ? "the level was failed"
                                    : "the autopilot did not finish in the clock";
  }
  // With an error code the removal does not throw, and a folder that cannot be removed does not
  // spoil the result.
  std::error_code ec;
  fs::remove_all(folder, ec);
  return out;
}
}  // namespace

std::string LevelProof::Result::line() const {
  return completed ? fmt::format("Prove: completed in {:.0f} s", seconds)
                   : fmt::format("Prove: stopped at {:.0f} m: {}", stoppedAt, reason);
}

// 61 s doubled is 122, and 122 / 5 = 24.4 rounds up to 25, giving 125. Exactly 60 s gives 120.
float LevelProof::Result::proposedClock() const { return std::ceil(seconds * 2.0f / 5.0f) * 5.0f; }

bool LevelProof::start(const std::string& text, int mode, float clock) {
  if (running()) return false;
  // Reset before the job is submitted, so it cannot overwrite what the worker reports.
  state().progress = 0.0f;
  state().job = platform::WorkerPool::instance().submit([text, mode, clock] { return run(text, mode, clock); });
  return true;
}

// Stays true after the worker has finished, until the result is taken.
bool LevelProof::running() { return state().job.valid(); }

float LevelProof::progress() { return state().progress; }

std::optional<LevelProof::Result> LevelProof::take() {
  std::future<Result>& job = state().job;
  // A wait of zero seconds only asks whether the result is there, so this can be called each
  // frame.
  if (!job.valid() || job.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
  return job.get();
}

LevelProof::Result LevelProof::prove(const std::string& text, int mode, float clock) {
  if (!running()) start(text, mode, clock);
  return platform::WorkerPool::instance().wait(state().job);
}
