#pragma once
#include <chrono>
#include <thread>

// Waits for what another thread makes true, for at most `limit`, so a test
// whose worker never gets there fails instead of hanging. False on time-out.
template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
  return true;
}
