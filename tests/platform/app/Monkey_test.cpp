/*
 * Drives App::run with the monkey option on two small scenes built here and judges the run by its
 * exit code and the JSON lines it prints. The button callbacks change the file-level counters
 * balance and loads; the rules handed to the run read balance back, so a random tap can break a
 * rule. MonkeyTest::run registers the scenes, captures standard output and sorts its lines into
 * failures and a summary. The counters outlive a test, so SetUp has to zero them.
 */
#include "platform/app/Monkey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/app/App.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

int balance = 0;
int loads = 0;

Button& button(Scene& scene, const std::string& name, SceneObject* parent, glm::vec2 anchor) {
  auto& b = scene.create(name, parent).add<Button>();
  b.setAnchor(anchor);
  b.size = {120.0f, 60.0f};
  return b;
}

// A menu whose panel always has a button, a spend button that can take the
// balance below zero, and a quit button.
void buildMenu(Scene& scene, std::shared_ptr<void>) {
  // Counts builds of either scene, so a restart of the run shows up as a further load. The balance
  // is left alone here and therefore carries over a restart.
  ++loads;
  SceneObject& panel = scene.create("menuPanel");
  button(scene, "SpendBtn", &panel, {0.2f, 0.5f}).onClick.push_back([] { balance -= 10; });
  button(scene, "EarnBtn", &panel, {0.5f, 0.5f}).onClick.push_back([] { balance += 10; });
  button(scene, "QuitBtn", &panel, {0.8f, 0.5f}).onClick.push_back([] { Application::quit(); });
}

// A panel with nothing to tap, shown over the menu by a button.
void buildTrap(Scene& scene, std::shared_ptr<void>) {
  ++loads;
  SceneObject& trap = scene.create("trapPanel");
  trap.add<Text>().text = "no way out";
  trap.setActive(false);
  // The reference outlives this function because the scene owns the panel. Nothing switches the
  // panel off again, so once opened it stays up.
  button(scene, "OpenTrapBtn", nullptr, {0.5f, 0.5f}).onClick.push_back([&trap] { trap.setActive(true); });
}

// A json member's default constructor is not noexcept; an aggregate of a test.
struct Outcome {  // NOLINT(bugprone-exception-escape)
  int code = 0;
  std::vector<std::string> failures;
  nlohmann::json summary;
};

class MonkeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    balance = 0;
    loads = 0;
  }
  void TearDown() override { Engine::reset(); }

  Outcome run(const std::string& scene, long inputs, Monkey::Rules rules) {
    Engine::get().registerScene("Menu", {nullptr, buildMenu});
    Engine::get().registerScene("Trap", {nullptr, buildTrap});
    Options options;
    options.monkey = inputs;
    // A fixed seed, so that the thresholds in the tests do not meet different random numbers on
    // each run.
    options.seed = 7;
    options.scene = scene;
    options.ads = "none";
    App::Hooks hooks;
    hooks.monkey = std::move(rules);
    testing::internal::CaptureStdout();
    Outcome out;
    out.code = App::run(options, hooks);
    std::istringstream lines(testing::internal::GetCapturedStdout());
    for (std::string line; std::getline(lines, line);) {
      // Each captured line has to be JSON by itself: parse throws on anything else, and the test
      // then fails with that exception.
      const auto json = nlohmann::json::parse(line);
      if (json.contains("fail")) out.failures.push_back(json["fail"]);
      if (json.contains("monkey")) out.summary = json["monkey"];
    }
    return out;
  }
};

// An empty list means that the rule holds. From a balance of 0, one tap on SpendBtn gives -10 and
// the message "balance is -10".
Monkey::Rules balanceRule() {
  Monkey::Rules rules;
  rules.broken = [] {
    return balance < 0 ? std::vector<std::string>{"balance is " + std::to_string(balance)} : std::vector<std::string>{};
  };
  rules.panels = {{"menuPanel", 0.0}, {"trapPanel", 0.0}};
  return rules;
}

TEST_F(MonkeyTest, CountsItsInputsAndQuittingStartsTheRunAgain) {
  Monkey::Rules rules = balanceRule();
  // Without this the spend button would add failures, and this test is about counting and
  // restarting.
  rules.broken = nullptr;
  const Outcome out = run("Menu", 400, rules);
  EXPECT_EQ(out.code, 0);
  EXPECT_TRUE(out.failures.empty());
  EXPECT_EQ(out.summary["inputs"], 400);
  EXPECT_EQ(out.summary["failures"], 0);
  EXPECT_EQ(out.summary["scenes"], nlohmann::json::array({"Menu"}));
  const int taps = out.summary["taps"];
  EXPECT_GT(taps, 100);
  // Integer arithmetic: with 101 taps, 909 / 10 gives 90, so at least 91 have to land.
  EXPECT_GT(out.summary["taps_landed"].get<int>(), taps * 9 / 10) << "taps go to buttons a finger can reach";
  // At least three builds: the first one and two more after quitting.
  EXPECT_GT(loads, 2) << "the quit button restarted the run";
}

TEST_F(MonkeyTest, ABrokenRuleIsReportedOnceWhenItBreaks) {
  const Outcome out = run("Menu", 400, balanceRule());
  EXPECT_EQ(out.code, 1);
  ASSERT_FALSE(out.failures.empty());
  EXPECT_NE(out.failures[0].find("balance is -"), std::string::npos) << out.failures[0];
  EXPECT_NE(out.failures[0].find("tap "), std::string::npos) << "names the input: " << out.failures[0];
  EXPECT_EQ(out.summary["failures"], static_cast<int>(out.failures.size()));
}

TEST_F(MonkeyTest, APanelWithNoWayOutIsReported) {
  // No button in this scene touches the balance, so the one failure expected can come from the
  // panel alone.
  const Outcome out = run("Trap", 200, balanceRule());
  EXPECT_EQ(out.code, 1);
  ASSERT_EQ(out.failures.size(), 1u) << "once, however long it stays";
  EXPECT_NE(out.failures[0].find("trapPanel has been shown for"), std::string::npos) << out.failures[0];
}

}  // namespace
