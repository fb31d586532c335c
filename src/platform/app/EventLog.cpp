/*
 * Turns each report into one JSON object stamped with the frame number and the unscaled time, and
 * hooks itself into the global Log from construction to destruction. Logged lines are also kept in
 * memory, so `logged` and `count` work even without an output stream.
 */
#include "platform/app/EventLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

EventLog::EventLog(std::FILE* out) : out_(out) {
  if (out_ != stdout) Log::setErrorSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  Log::setSink([this](const std::string& line) {
    {
      std::lock_guard lock(linesMutex_);
      lines_.push_back(line);
    }
    write("log", line);
  });
}

// The line sink holds `this`, so it must be unhooked before the members go.
EventLog::~EventLog() {
  Log::setSink(nullptr);
  Log::setErrorSink(nullptr);
}

void EventLog::scene(const std::string& name) { write("scene", name); }
void EventLog::failure(const std::string& message) { write("fail", message); }
void EventLog::print(const std::string& key, const std::string& jsonValue) { write(key, jsonValue, true); }

bool EventLog::logged(const std::string& line) const { return count(line) > 0; }

long EventLog::count(const std::string& line) const {
  std::lock_guard lock(linesMutex_);
  return std::count(lines_.begin(), lines_.end(), line);
}

// With `raw`, `value` must be valid JSON: "[1,2]" is written as an array, not as a quoted string.
void EventLog::write(const std::string& key, const std::string& value, bool raw) {
  if (!out_) return;
  nlohmann::ordered_json line;
  line["frame"] = Time::frameCount();
  line["t"] = std::round(Time::unscaledTime() * 1000.0) / 1000.0;
  line[key] = raw ? nlohmann::ordered_json::parse(value) : nlohmann::ordered_json(value);
  // Bytes that are not UTF-8 become replacement characters; the default handler would throw.
  std::fprintf(out_, "%s\n", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  std::fflush(out_);
}

}  // namespace platform
