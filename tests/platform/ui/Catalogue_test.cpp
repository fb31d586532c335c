/*
 * Checks how a language is chosen, how plurals, numbers and digits come out, how broken files are
 * reported, and whether the shipped translations agree with the messages marked in the sources.
 * For the last of these, helpers scan the sources with a regular expression and the test compares
 * the result with each language file in both directions. The language in force is shared between
 * tests, so the fixture sets the data directory before each one and returns to English after it.
 * Tests that expect English without choosing it depend on that.
 */
#include "platform/ui/Catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/core/Application.h"

using namespace platform;

namespace {

// What the scan keeps for one marked text. An empty plural also tells the comparison to ask for a
// single translation and not one for each plural form.
struct Message {
  std::string other;  // the English plural; empty for a plain message
  std::string where;  // file:line of its first mark
};

// Turns the inside of a source literal into the text the program sees, so it can be looked up in a
// catalogue. \n and \t become their control characters, any other escaped character stands for
// itself, so \" gives a bare quote, and a lone backslash at the very end is kept.
std::string unescape(const std::string& literal) {
  std::string out;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] != '\\' || i + 1 == literal.size()) {
      out += literal[i];
      continue;
    }
    const char c = literal[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

// Every message marked in the game's sources, by its English (singular) text.
std::map<std::string, Message> markedMessages() {
  // Group 1 is the marker's name, group 2 the first literal and group 4 the second one, if there
  // is one. The text has to be a literal directly after the bracket, since a variable there does
  // not match. Being static, the pattern is compiled once.
  static const std::regex mark(R"re(\b(trn?|trMark)\(\s*"((?:[^"\\]|\\.)*)"(\s*,\s*"((?:[^"\\]|\\.)*)")?)re");
  std::map<std::string, Message> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SD_SOURCE_DIR "/src")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    if (entry.path().filename() == "Catalogue.h") continue;  // the markers' own description
    // The iterator and its matches point into source, so that string has to stay alive and
    // unchanged for the whole loop.
    for (auto it = std::sregex_iterator(source.begin(), source.end(), mark); it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      // The line number is the count of line breaks before the match plus one, so a mark on the
      // first line gives 1.
      const long line = std::count(source.begin(), source.begin() + m.position(0), '\n') + 1;
      // Group 4 can also match a second literal passed to another marker, so it is taken as a
      // plural only for trn.
      Message msg{m[1] == "trn" ? unescape(m[4]) : "",
                  std::filesystem::relative(entry.path(), SD_SOURCE_DIR).string() + ":" + std::to_string(line)};
      // emplace leaves an existing entry alone, so a text marked in several places keeps the
      // plural and the position met first.
      out.emplace(unescape(m[2]), msg);
    }
  }
  return out;
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  // The last branch builds a string because a bare char would share no type with the two literals
  // before it.
  for (char c : s) out += c == '"' ? "\\\"" : c == '\n' ? "\\n" : std::string(1, c);
  return out + "\"";
}

// SetUp also undoes the change of data directory made by the broken file test, which does not put
// it back itself.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::setDataDirectory(SD_SOURCE_DIR "/data"); }
  void TearDown() override {
    std::string error;
    Catalogue::use("en", error);
  }
};

// Each list holds the index of the plural form for the count in the same place in counts. In
// Russian 21 takes form 0 like 1, 22 takes form 1 like 2, but 11 and 111 take form 2; in French 0
// counts as singular.
TEST_F(CatalogueTest, PluralFormsFollowEachLanguagesRule) {
  struct Case {
    const char* code;
    std::vector<int> forms;  // for counts 0, 1, 2, 3, 5, 11, 21, 22, 25, 101, 111, 1000
  };
  const Case cases[] = {
      {"en", {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},    {"de", {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"fr", {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},    {"pt_BR", {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"ru", {2, 0, 1, 1, 2, 2, 0, 1, 2, 0, 2, 2}},    {"ar", {0, 1, 2, 3, 3, 4, 4, 4, 4, 5, 4, 5}},
      {"zh_CN", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  const long counts[] = {0, 1, 2, 3, 5, 11, 21, 22, 25, 101, 111, 1000};
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < std::size(counts); ++i) {
      EXPECT_EQ(Catalogue::pluralForm(c.code, counts[i]), c.forms[i]) << c.code << " " << counts[i];
      // An index has to be below the language's number of forms, or it would point past the end of
      // a translation's list.
      EXPECT_LT(c.forms[i], Catalogue::pluralForms(c.code)) << c.code;
    }
  }
}

// The encoding after the dot and the modifier after @ are ignored. A region without its own
// catalogue falls back to one for the same language, so pt_PT finds pt_BR. C and POSIX mean
// English, while an unknown or empty locale gives an empty code.
TEST_F(CatalogueTest, LocalesFindTheirLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"de", "de"},         {"de_DE.UTF-8", "de"},    {"de_AT", "de"},    {"pt_BR.UTF-8", "pt_BR"},
      {"pt_PT", "pt_BR"},   {"zh_CN.UTF-8", "zh_CN"}, {"zh_TW", "zh_CN"}, {"ar_EG.UTF-8", "ar"},
      {"C", "en"},          {"POSIX", "en"},          {"C.UTF-8", "en"},  {"en_GB.UTF-8", "en"},
      {"fr_CA@euro", "fr"}, {"ja_JP.UTF-8", ""},      {"", ""},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(Catalogue::match(locale), code) << locale;
}

// LANGUAGE is a list tried from left to right: ja has no catalogue, so fr wins before de is
// reached. After it come LC_ALL, LC_MESSAGES and LANG, and English is the answer when none of them
// leads to a language.
TEST_F(CatalogueTest, TheEnvironmentChoosesInLocaleOrder) {
  struct Case {
    const char* language;
    const char* all;
    const char* messages;
    const char* lang;
    const char* want;
  };
  const Case cases[] = {
      {"ja:fr:de", "", "", "ru_RU.UTF-8", "fr"},
      {"", "", "de_DE.UTF-8", "ru_RU.UTF-8", "de"},
      {"", "es_ES", "de_DE", "ru_RU", "es"},
      {"", "", "", "ar_EG.UTF-8", "ar"},
      {"", "", "", "ja_JP.UTF-8", "en"},
      {"", "", "", "", "en"},
      {"", "", "", "C", "en"},
  };
  for (const Case& c : cases) {
    // All four variables are overwritten for each case, so neither the machine's settings nor the
    // previous row can decide the result. An empty value counts as not set.
    setenv("LANGUAGE", c.language, 1);
    setenv("LC_ALL", c.all, 1);
    setenv("LC_MESSAGES", c.messages, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(Catalogue::fromEnvironment(), c.want) << c.language << "|" << c.all << "|" << c.messages << "|" << c.lang;
  }
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
}

// Spanish leaves four digits ungrouped but groups five, French and Russian group with two
// different no-break spaces, and a minus sign stays in front of the grouped digits.
TEST_F(CatalogueTest, NumbersTakeTheLanguagesDigitsAndGrouping) {
  const std::tuple<const char*, long, const char*> cases[] = {
      {"en", 12500, "12,500"},      {"en", 500, "500"},
      {"de", 1234, "1.234"},        {"fr", 1234567, "1\u202f234\u202f567"},
      {"es", 1234, "1234"},         {"es", 12345, "12.345"},
      {"ru", 12345, "12\u00a0345"}, {"ar", 1500, "١٬٥٠٠"},
      {"zh_CN", -2500, "-2,500"},
  };
  for (const auto& [code, value, want] : cases) {
    std::string error;
    ASSERT_TRUE(Catalogue::use(code, error)) << error;
    EXPECT_EQ(Catalogue::current().number(value), want) << code;
  }
}

// Only the digits are exchanged; the colon stays as it is.
TEST_F(CatalogueTest, TimesTakeTheLanguagesDigits) {
  std::string error;
  ASSERT_TRUE(Catalogue::use("ar", error)) << error;
  EXPECT_EQ(Catalogue::current().digits("1:35"), "١:٣٥");
  ASSERT_TRUE(Catalogue::use("de", error)) << error;
  EXPECT_EQ(Catalogue::current().digits("1:35"), "1:35");
}

TEST_F(CatalogueTest, EnglishIsTheSourceAndFillsItsPlaceholders) {
  EXPECT_EQ(tr("Level {level}", {{"level", "3"}}), "Level 3");
  EXPECT_EQ(trn("{n} coin", "{n} coins", 1), "1 coin");
  EXPECT_EQ(trn("{n} coin", "{n} coins", 1500), "1,500 coins");
  // The names come back sorted and with repeats kept, so two texts can be compared whatever order
  // their placeholders stand in, while a dropped repeat still shows.
  EXPECT_EQ(Catalogue::placeholders("{b} and {a}, {b}"), (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(CatalogueTest, ALanguageInForceTranslatesAndFallsBackToEnglish) {
  std::string error;
  ASSERT_TRUE(Catalogue::use("de", error)) << error;
  EXPECT_EQ(Catalogue::current().language().code, "de");
  EXPECT_NE(tr("Settings"), "Settings");
  EXPECT_EQ(tr("a text no catalogue has"), "a text no catalogue has");
  EXPECT_FALSE(Catalogue::use("xx", error));
  EXPECT_EQ(error, "no language \"xx\"");
  EXPECT_EQ(Catalogue::current().language().code, "de") << "a failed choice leaves the language as it was";
}

TEST_F(CatalogueTest, ABrokenFileIsNamedAndLeavesTheLanguageInForce) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "catalogue-test";
  std::filesystem::create_directories(dir / "lang");
  const std::pair<const char*, const char*> cases[] = {
      {"[1, 2]", "messages: not a JSON object of messages"},
      {R"({"messages": {"Play": 3}})", "messages: \"Play\": not a text nor a list of texts"},
      {R"({"messages": {"{n} coin": ["a", 2]}})", "messages: \"{n} coin\": not a text nor a list of texts"},
  };
  for (const auto& [content, reason] : cases) {
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the catalogue reads it. Opening the file again also empties it, which lets all cases
    // share one name.
    std::ofstream(dir / "lang" / "fr.json") << content;
    Application::setDataDirectory(dir.string());
    std::string error;
    EXPECT_FALSE(Catalogue::use("fr", error));
    EXPECT_EQ(error, (dir / "lang" / "fr.json").string() + ": " + reason);
    EXPECT_EQ(Catalogue::current().language().code, "en");
  }
  std::filesystem::remove_all(dir);
}

// Every marked message in every catalogue, with its placeholders and its
// language's count of plural forms; nothing in a catalogue that no code
// marks. The failure lists each problem, ready to paste into the file.
TEST_F(CatalogueTest, EveryCatalogueHasEveryMarkedMessage) {
  const std::map<std::string, Message> marked = markedMessages();
  // Without this check an empty scan would report every catalogue entry as unmarked and hide the
  // real cause.
  ASSERT_GT(marked.size(), 50u) << "the scan found the marks";
  for (const Catalogue::Language& language : Catalogue::languages()) {
    if (language.code == "en") continue;
    const std::string file = SD_SOURCE_DIR "/data/lang/" + language.code + ".json";
    std::map<std::string, std::vector<std::string>> messages;
    std::string error;
    ASSERT_TRUE(Catalogue::read(file, messages, error)) << error;
    std::string problems;
    const std::size_t forms = static_cast<std::size_t>(Catalogue::pluralForms(language.code));
    for (const auto& [english, msg] : marked) {
      const auto found = messages.find(english);
      const std::size_t want = msg.other.empty() ? 1 : forms;
      // For a plural message the English plural sets the placeholders, and every translated form
      // has to carry the same ones.
      const std::vector<std::string> holes = Catalogue::placeholders(msg.other.empty() ? english : msg.other);
      if (found == messages.end()) {
        problems += "  missing (" + msg.where + "): " + quoted(english) + ": " +
                    (want == 1 ? "\"\"" : "[" + std::to_string(want) + " forms]") + ",\n";
        // With no entry there are no forms or placeholders to compare, so the message is reported
        // once.
        continue;
      }
      if (found->second.size() != want) {
        problems += "  " + quoted(english) + ": wants " + std::to_string(want) + " form(s), has " +
                    std::to_string(found->second.size()) + "\n";
      }
      for (const std::string& text : found->second) {
        if (Catalogue::placeholders(text) != holes) {
          problems += "  " + quoted(english) + ": placeholders differ in " + quoted(text) + "\n";
        }
      }
    }
    // The other direction: an entry whose English text was changed or removed in the code would
    // otherwise stay in the file unnoticed.
    for (const auto& [english, texts] : messages) {
      if (!marked.count(english)) problems += "  not marked in the code: " + quoted(english) + "\n";
    }
    // The problems are gathered and checked once per language, so a failure in one file still lets
    // the others be compared.
    EXPECT_TRUE(problems.empty()) << file << ":\n" << problems;
  }
}

}  // namespace
