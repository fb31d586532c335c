/*
 * Checks the bus catalogue from its JSON text to the way the buses drive. parse takes the text and
 * a name to print in errors, while load takes a path and also reports an unreadable list or a
 * model file that is not beside it. Both give back a usable catalogue when they fail, namely the
 * built-in buses, so error() is what tells the two apart. The remaining tests hold the shipped
 * list, the built-in one, the measured physics and the README table in step with one another.
 */
#include "scenes/VehicleCatalog.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Application.h"
#include "platform/vehicle/TestDrive.h"

namespace {

TEST(VehicleCatalog, ShippedFileLoadsFiveBusesWithBusZeroFree) {
  const auto catalog = VehicleCatalog::load(std::string(SD_SOURCE_DIR) + "/data/vehicles.json");
  // Asked before the count, because the built-in list also has five buses: a failed load would
  // pass the count check.
  ASSERT_EQ(catalog.error(), "");
  ASSERT_EQ(catalog.count(), 5);
  EXPECT_EQ(catalog.at(0).price, 0);
  EXPECT_EQ(catalog.at(1).geometry.wheelCount(), 6);
  EXPECT_EQ(catalog.at(1).model, "troopCarrier");
  EXPECT_FLOAT_EQ(catalog.at(1).tuning.mass, 11000.0f);
  EXPECT_FLOAT_EQ(catalog.at(4).tuning.speedBar, 0.9f);
}

TEST(VehicleCatalog, ErrorsNameFileFieldAndReasonAndFallBack) {
  // An entry with just the fields it needs. Rows below cut its closing brace with substr(0, size -
  // 1) and append one more field, so that field is the only fault.
  const std::string good =
      R"({"name": "A", "colour": "#102030", "price": 5, "bars": {"speed": 0.1, "acceleration": 0.2,
          "braking": 0.3, "handling": 0.4, "grip": 0.5}})";
  struct Case {
    std::string text;
    std::string error;
  };
  // The first fault met is the one reported, in the order name, colour, price, bars: the row with
  // colour "red" also lacks a price, yet only the colour is named. Limits are inclusive, as a
  // speed of 1 passes and the missing acceleration is reported instead. Positions count from 0, so
  // the second bus is vehicles[1].
  const Case cases[] = {
      {"{", "v.json: (whole file): not valid JSON"},
      {"[]", "v.json: (top level): must be an object"},
      {R"({"vehicles": []})", "v.json: vehicles: must be a non-empty list"},
      {R"({"vehicle": []})", "v.json: vehicle: unknown field"},
      {R"({"vehicles": [)" + good + R"(, {"colour": "#000000"}]})", "v.json: vehicles[1].name: missing"},
      {R"({"vehicles": [{"name": "A", "colour": "red"}]})", "v.json: vehicles[0].colour: must be a colour \"#RRGGBB\""},
      {R"({"vehicles": [{"name": "A", "colour": "#000000", "price": 1.5}]})",
       "v.json: vehicles[0].price: must be a whole number"},
      {R"({"vehicles": [{"name": "A", "colour": "#000000", "price": -1}]})",
       "v.json: vehicles[0].price: must be between 0 and 1000000000"},
      {R"({"vehicles": [{"name": "A", "colour": "#000000", "price": 1, "bars": {"speed": 1.2}}]})",
       "v.json: vehicles[0].bars.speed: must be between 0 and 1"},
      {R"({"vehicles": [{"name": "A", "colour": "#000000", "price": 1, "bars": {"speed": 1}}]})",
       "v.json: vehicles[0].bars.acceleration: missing"},
      {R"({"vehicles": [)" + good.substr(0, good.size() - 1) + R"(, "wheelCount": 5}]})",
       "v.json: vehicles[0].wheelCount: must be 4 or 6"},
      {R"({"vehicles": [)" + good.substr(0, good.size() - 1) + R"(, "mass": "heavy"}]})",
       "v.json: vehicles[0].mass: must be a number"},
      {R"({"vehicles": [)" + good.substr(0, good.size() - 1) + R"(, "length": 30}]})",
       "v.json: vehicles[0].length: must be between 7 and 14"},
      {R"({"vehicles": [)" + good.substr(0, good.size() - 1) + R"(, "model": "../tank"}]})",
       "v.json: vehicles[0].model: must name a model file: 1 to 64 letters, digits, '-' or '_'"},
      {R"({"vehicles": [)" + good.substr(0, good.size() - 1) + R"(, "model": ""}]})",
       "v.json: vehicles[0].model: must name a model file: 1 to 64 letters, digits, '-' or '_'"},
      {R"({"vehicles": [)" + good.substr(0, good.size() - 1) + R"(, "colour2": 1}]})",
       "v.json: vehicles[0].colour2: unknown field"},
  };
  const auto defaults = VehicleCatalog::defaults();
  for (const auto& c : cases) {
    const auto catalog = VehicleCatalog::parse(c.text, "v.json");
    EXPECT_EQ(catalog.error(), c.error) << c.text;
    ASSERT_EQ(catalog.count(), defaults.count());
    // No row lists more than two buses, so a matching third name has to come from the built-in
    // list.
    EXPECT_EQ(catalog.at(2).name, defaults.at(2).name);
  }
}

TEST(VehicleCatalog, GoodEntryKeepsItsValues) {
  const auto catalog = VehicleCatalog::parse(
      R"({"vehicles": [{"name": "A", "colour": "#FF0080", "price": 7, "wheelCount": 6,
          "bars": {"speed": 0.1, "acceleration": 0.2, "braking": 0.3, "handling": 0.4, "grip": 0.5}}]})",
      "v.json");
  ASSERT_EQ(catalog.error(), "");
  const auto& bus = catalog.at(0);
  EXPECT_EQ(bus.name, "A");
  // The hex pairs are divided by 255: FF is 255 and gives 1.0, 80 is 128 and gives about 0.502.
  EXPECT_FLOAT_EQ(bus.colour.r, 1.0f);
  EXPECT_FLOAT_EQ(bus.colour.b, 128.0f / 255.0f);
  EXPECT_EQ(bus.price, 7);
  EXPECT_EQ(bus.geometry.wheelCount(), 6);
  EXPECT_FLOAT_EQ(bus.tuning.handlingBar, 0.4f);
  EXPECT_EQ(&catalog.at(9), &catalog.at(0));  // out-of-range choices clamp
}

// An unreadable file is told through error(), with no field named as there is no content to point
// into, and the five built-in buses stand in.
TEST(VehicleCatalog, MissingFileNamesThePath) {
  const auto catalog = VehicleCatalog::load("/nonexistent/vehicles.json");
  EXPECT_EQ(catalog.error(), "/nonexistent/vehicles.json: cannot be read");
  EXPECT_EQ(catalog.count(), 5);
}

}  // namespace

namespace {

// A higher bar is a better figure, on the real physics: for each pair of
// buses whose bars differ, the one with the higher bar measures better.
TEST(VehicleCatalog, BarsOrderTheBusesAsTheyDrive) {
  const auto catalog = VehicleCatalog::load(std::string(SD_SOURCE_DIR) + "/data/vehicles.json");
  ASSERT_EQ(catalog.error(), "");
  std::vector<platform::DriveFigures> figures;
  // Each bus is measured once, ahead of the pair loops. The figures keep the catalogue's order, so
  // index i means the same bus in both lists.
  for (const VehicleEntry& bus : catalog.vehicles())
    figures.push_back(platform::TestDrive::measure(bus.tuning, bus.geometry));
  struct Bar {
    const char* name;
    // A pointer to member, so that one loop can read whichever bar the row names.
    float platform::VehicleTuning::*bar;
    // The figure, signed so that more is better.
    float (*score)(const platform::DriveFigures&);
  };
  // Times, distances and circles are better when smaller, so their scores are negated: 8 seconds
  // against 10 becomes -8 against -10, and the quicker bus scores higher.
  const Bar bars[] = {
      {"speed / top speed", &platform::VehicleTuning::speedBar,
       [](const platform::DriveFigures& f) { return f.topSpeed; }},
      {"acceleration / 0-50", &platform::VehicleTuning::accelerationBar,
       [](const platform::DriveFigures& f) { return -f.zeroTo50; }},
      {"braking / distance from 50", &platform::VehicleTuning::brakingBar,
       [](const platform::DriveFigures& f) { return -f.brakingFrom50; }},
      {"handling / turning circle", &platform::VehicleTuning::handlingBar,
       [](const platform::DriveFigures& f) { return -f.turningCircle; }},
  };
  for (const Bar& b : bars) {
    for (int i = 0; i < catalog.count(); ++i) {
      for (int j = 0; j < catalog.count(); ++j) {
        // Skips a bus against itself, equal bars, and the pair seen from the lower side. With bars
        // 0.9 and 0.6 only the turn with i at 0.9 is judged. The check is strict, so different
        // bars with equal figures fail too.
        if (catalog.at(i).tuning.*b.bar <= catalog.at(j).tuning.*b.bar) continue;
        EXPECT_GT(b.score(figures[static_cast<std::size_t>(i)]), b.score(figures[static_cast<std::size_t>(j)]))
            << b.name << ": " << catalog.at(i).name << " has the higher bar than " << catalog.at(j).name;
      }
    }
  }
}

// The built-in list is a second copy of the shipped data. A change to a name, model, handling bar,
// steering angle or axle in one of them has to be made in the other as well.
TEST(VehicleCatalog, BuiltInBusesAreTheShippedOnes) {
  const auto file = VehicleCatalog::load(std::string(SD_SOURCE_DIR) + "/data/vehicles.json");
  const auto built = VehicleCatalog::defaults();
  // Must hold before the loop, since at() clamps: a shorter built-in list would otherwise repeat
  // its last bus.
  ASSERT_EQ(file.count(), built.count());
  for (int i = 0; i < file.count(); ++i) {
    EXPECT_EQ(file.at(i).name, built.at(i).name);
    EXPECT_EQ(file.at(i).model, built.at(i).model);
    EXPECT_FLOAT_EQ(file.at(i).tuning.handlingBar, built.at(i).tuning.handlingBar) << file.at(i).name;
    EXPECT_FLOAT_EQ(file.at(i).tuning.maxSteerAngle, built.at(i).tuning.maxSteerAngle) << file.at(i).name;
    EXPECT_EQ(file.at(i).geometry.axles, built.at(i).geometry.axles) << file.at(i).name;
  }
}

}  // namespace

namespace {

// A data folder of its own: a list, and the model files it is given.
class CatalogFolder : public testing::Test {
 protected:
  void SetUp() override {
    // Both tests share this name within a process, and the teardown empties it between them.
    folder = std::filesystem::temp_directory_path() / ("catalog-folder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "models");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Replaces only the list; models already copied beside it stay. The file is closed by the time
  // the path is returned.
  std::string write(const std::string& text) const {
    auto path = (folder / "vehicles.json").string();
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path folder;
};

// Gives one complete entry as JSON text. Name and model are pasted in unescaped, so they must not
// contain quotes or backslashes.
std::string entry(const std::string& name, const std::string& model) {
  return R"({"name": ")" + name + R"(", "model": ")" + model + R"(", "colour": "#102030", "price": 5,
      "bars": {"speed": 0.1, "acceleration": 0.2, "braking": 0.3, "handling": 0.4, "grip": 0.5}})";
}

TEST_F(CatalogFolder, EachBusNeedsItsModelFileBesideTheList) {
  // Only the shuttle model is put in place. The first list therefore loads, and the second fails
  // at its second bus, vehicles[1].
  std::filesystem::copy_file(SD_SOURCE_DIR "/data/models/shuttle.glb", folder / "models" / "shuttle.glb");
  const auto good = VehicleCatalog::load(write(R"({"vehicles": [)" + entry("A", "shuttle") + "]}"));
  EXPECT_EQ(good.error(), "");
  const std::string path = write(R"({"vehicles": [)" + entry("A", "shuttle") + ", " + entry("B", "hovercraft") + "]}");
  const auto missing = VehicleCatalog::load(path);
  EXPECT_EQ(missing.error(), path + ": vehicles[1].model: no file models/hovercraft.glb beside it");
  EXPECT_EQ(missing.count(), VehicleCatalog::defaults().count()) << "the built-in buses instead";
}

TEST_F(CatalogFolder, ASixthBusIsOneMoreEntry) {
  std::filesystem::copy_file(SD_SOURCE_DIR "/data/models/commander.glb", folder / "models" / "commander.glb");
  std::ifstream shipped(SD_SOURCE_DIR "/data/vehicles.json");
  std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  // Models are looked for beside the list that is loaded, not in the source tree, so the shipped
  // buses need theirs copied too. With the commander above that makes five files; the new bus
  // shares the commander's.
  for (const char* model : {"shuttle", "troopCarrier", "desertRunner", "convoyCoach"}) {
    std::filesystem::copy_file(std::string(SD_SOURCE_DIR "/data/models/") + model + ".glb",
                               folder / "models" / (std::string(model) + ".glb"));
  }
  // The last ']' in the text is taken as the end of the bus list, so "[a, b]" becomes "[a, b, c]".
  // This holds while no other list follows it in the shipped file.
  text.insert(text.rfind(']'), ", " + entry("Staff Car", "commander"));
  const auto catalog = VehicleCatalog::load(write(text));
  ASSERT_EQ(catalog.error(), "");
  ASSERT_EQ(catalog.count(), 6);
  EXPECT_EQ(catalog.at(5).name, "Staff Car");
  EXPECT_EQ(catalog.at(5).model, "commander");
}

}  // namespace

namespace {

// The README's bus table, a row a bus: its name and bars as the catalogue has them.
TEST(VehicleCatalog, ReadmeBusTableListsTheCataloguesBuses) {
  const auto catalog = VehicleCatalog::load(std::string(SD_SOURCE_DIR) + "/data/vehicles.json");
  ASSERT_EQ(catalog.error(), "");
  std::ifstream readme(std::string(SD_SOURCE_DIR) + "/README.md");
  std::string line;
  // Reads on until a line starts with the table's heading; rfind with position 0 tests only the
  // start. The stream then stands just behind the heading.
  while (std::getline(readme, line) && line.rfind("| bus |", 0) != 0) {
  }
  // Takes the rule line under the heading. If no heading was found the file is already at its end
  // and this read fails.
  ASSERT_TRUE(std::getline(readme, line)) << "README.md has no bus table";
  // Rows are matched by position, so the table has to list the buses in the catalogue's order.
  for (const VehicleEntry& bus : catalog.vehicles()) {
    ASSERT_TRUE(std::getline(readme, line)) << bus.name << " has no row";
    const auto& t = bus.tuning;
    // Two decimals are always written, so a bar of 0.9 must stand in the table as 0.90.
    const std::string bars = fmt::format("| {:.2f}, {:.2f}, {:.2f}, {:.2f}, {:.2f} |", t.speedBar, t.accelerationBar,
                                         t.brakingBar, t.handlingBar, t.gripBar);
    EXPECT_EQ(line.rfind("| " + bus.name + " |", 0), 0u) << line;
    // Compares the end of the row. The min keeps the subtraction from wrapping below zero when a
    // row is shorter than the expected text; the whole row is then compared and simply differs.
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), bars.size())), bars) << line;
  }
  // The table must be followed by an empty line, so a README that ends right after its last row
  // fails as well.
  ASSERT_TRUE(std::getline(readme, line));
  EXPECT_EQ(line, "") << "a row for no bus of the catalogue";
}

}  // namespace
