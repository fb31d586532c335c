#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The texts of one language. English is the source: a message's key is the
// English text as the code writes it, and English needs no file. Every other
// language is data/lang/CODE.json:
//
//   {"messages": {"Play": "Spielen", "{n} coin": ["{n} Münze", "{n} Münzen"]}}
//
// A plural message is keyed by its English singular and holds one text per
// plural form of the language, in the order of gettext's Plural-Forms for it.
// `{name}` is a placeholder, filled by the caller; `{n}` in a plural message
// is the count, written in the language's digits and grouping.
//
// Messages are marked where they are written, so a scan of the sources finds
// them all: tr("..."), trn("...", "...", count) and, for a table of texts
// translated later, trMark("...").
class Catalogue {
 public:
  struct Language {
    std::string code;  // "pt_BR"
    std::string name;  // in its own language: "Português (Brasil)"
    bool rightToLeft = false;
  };
  using Args = std::initializer_list<std::pair<std::string_view, std::string>>;

  // Every language the game speaks, English first.
  static const std::vector<Language>& languages();
  // The language named by a code or a locale ("de", "de_DE.UTF-8", "pt_BR",
  // "zh_CN.UTF-8", "C"); "en" for C and POSIX; empty when none fits.
  static std::string match(std::string_view locale);
  // The language of a window run by the environment: the first of
  // LANGUAGE's list, LC_ALL, LC_MESSAGES and LANG that is set and fits.
  static std::string fromEnvironment();

  // Puts a language in force, reading its file from the data folder. False,
  // with `error` naming the file and what is wrong, when it cannot: English
  // stays in force then.
  static bool use(const std::string& code, std::string& error);
  static const Catalogue& current();

  const Language& language() const { return *language_; }
  // The message's text; the English itself when the language lacks it.
  std::string text(std::string_view english) const;
  std::string plural(std::string_view one, std::string_view other, long count) const;
  // A whole number in the language's digits and grouping: 12,500 / 12.500.
  std::string number(long value) const;
  // `text` with its digits 0-9 written in the language's own: "1:35" -> "١:٣٥".
  std::string digits(std::string_view text) const;

  // Which of the language's plural forms a count takes, and how many there are.
  static int pluralForm(const std::string& code, long count);
  static int pluralForms(const std::string& code);
  // The `{name}` placeholders of a text, sorted.
  static std::vector<std::string> placeholders(std::string_view text);
  // `text` with each `{name}` of `args` replaced.
  static std::string fill(std::string text, Args args);

  // Reads a catalogue file's messages (tests and use()). False with `error`.
  static bool read(const std::string& path, std::map<std::string, std::vector<std::string>>& messages,
                   std::string& error);

 private:
  const Language* language_ = nullptr;
  std::map<std::string, std::vector<std::string>, std::less<>> messages_;
};

// The markers: what the sources' scan finds, and what translates at run time.
std::string tr(std::string_view english, Catalogue::Args args = {});
std::string trn(std::string_view one, std::string_view other, long count, Catalogue::Args args = {});
constexpr const char* trMark(const char* english) { return english; }

}  // namespace platform
