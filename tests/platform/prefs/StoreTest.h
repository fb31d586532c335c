/*
 * Sets up a throwaway directory and a log capture for preference store tests, and takes them down
 * in an order that closes the store before its files go.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

// A fresh temporary directory per test, the log lines captured, and the store
// closed afterwards.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    platform::Log::setSink([this](const std::string& text) { logs.push_back(text); });
  }
  void TearDown() override {
    platform::PreferenceStore::close();
    // The sink set in SetUp captures this fixture, so it has to be replaced before the fixture is
    // destroyed.
    platform::Log::setSink({});
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path file() const { return dir / "progress.sqlite"; }

  std::filesystem::path dir;
  std::vector<std::string> logs;
};
