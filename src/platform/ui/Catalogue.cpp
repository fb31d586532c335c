/*
 * Chooses the game's language, loads its messages from JSON and writes texts, plurals and numbers
 * in it. A static table holds each language's code, name and number style, with English first as
 * the fallback. match() and fromEnvironment() turn locale names into codes from that table, and
 * use() loads such a code and replaces the one catalogue in force. tr() and trn() look up that
 * catalogue on each call and fill in the placeholders, so a change of language shows only in texts
 * fetched after it.
 */
#include "platform/ui/Catalogue.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/SafeFile.h"

namespace platform {
namespace {

constexpr std::size_t kLargestFile = 1 << 20;

// How a language writes a whole number: its ten digits (UTF-8) and the mark
// between groups of three ("" for none); `minimumGrouping` is the digit
// count below which no mark is set (Spanish writes 1234 but 12.345).
struct Numbers {
  const char* digits[10];
  const char* groupMark;
  int minimumGrouping = 4;
};

constexpr Numbers kLatin = {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, ",", 4};

struct Row {
  Catalogue::Language language;
  Numbers numbers;
};

// Catalogues keep pointers into these rows, so the vector must not change once built. English has
// to stay first, since rowOf() and current() fall back to the front row.
const std::vector<Row>& table() {
  static const std::vector<Row> rows = {
      {{"en", "English", false}, kLatin},
      {{"de", "Deutsch", false}, {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, ".", 4}},
      {{"fr", "Français", false}, {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "\u202f", 4}},
      {{"es", "Español", false}, {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, ".", 5}},
      {{"pt_BR", "Português (Brasil)", false}, {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, ".", 4}},
      {{"ru", "Русский", false}, {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "\u00a0", 5}},
      {{"ar", "العربية", true}, {{"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"}, "٬", 4}},
      {{"zh_CN", "简体中文", false}, kLatin},
  };
  return rows;
}

const Row& rowOf(const std::string& code) {
  for (const Row& r : table()) {
    if (r.language.code == code) return r;
  }
  return table().front();
}

// English until a language is put in force.
Catalogue& inForce() {
  static Catalogue catalogue;
  return catalogue;
}

}  // namespace

const std::vector<Catalogue::Language>& Catalogue::languages() {
  static const std::vector<Language> list = [] {
    std::vector<Language> out;
    for (const Row& r : table()) out.push_back(r.language);
    return out;
  }();
  return list;
}

// An exact code wins; otherwise the first row with the same language part does. "pt_PT.UTF-8" is
// cut to "pt_PT", equals no code, and gives "pt_BR" through "pt".
std::string Catalogue::match(std::string_view locale) {
  // language[_TERRITORY][.codeset][@modifier]
  const std::string_view bare = locale.substr(0, locale.find_first_of(".@"));
  if (bare == "C" || bare == "POSIX") return "en";
  const std::string_view lang = bare.substr(0, bare.find('_'));
  std::string sameLanguage;
  for (const Language& l : languages()) {
    if (l.code == bare) return l.code;
    if (sameLanguage.empty() && !lang.empty() && std::string_view(l.code).substr(0, l.code.find('_')) == lang) {
      sameLanguage = l.code;
    }
  }
  return sameLanguage;
}

std::string Catalogue::fromEnvironment() {
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const std::string_view one = rest.substr(0, rest.find(':'));
      if (std::string code = match(one); !code.empty()) return code;
      // Steps over the entry and its colon; the min keeps the last entry, which has no colon,
      // within bounds. "sv:de" finds nothing for "sv" and then returns "de".
      rest.remove_prefix(std::min(rest.size(), one.size() + 1));
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string code = match(value);
    // The first variable that is set and not empty settles it, even when no language fits:
    // LC_ALL=sv_SE gives "en" whatever LANG says.
    return code.empty() ? "en" : code;
  }
  return "en";
}

// On failure `messages` may already hold the entries read before the bad one, which is why use()
// reads into a local map.
bool Catalogue::read(const std::string& path, std::map<std::string, std::vector<std::string>>& messages,
                     std::string& error) {
  messages.clear();
  std::string bytes;
  if (SafeFile::read(path, kLargestFile, bytes, error) != SafeFile::Read::ok) {
    error = path + ": " + error;
    return false;
  }
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // check turns into an error.
  const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
  if (document.is_discarded() || !document.is_object() || !document.contains("messages") ||
      !document["messages"].is_object()) {
    error = path + ": messages: not a JSON object of messages";
    return false;
  }
  for (const auto& [key, value] : document["messages"].items()) {
    std::vector<std::string> forms;
    if (value.is_string()) forms.push_back(value.get<std::string>());
    if (value.is_array()) {
      for (const auto& form : value) {
        if (!form.is_string()) break;
        forms.push_back(form.get<std::string>());
      }
      // One entry that is not a text rejects the whole list: ["a", 5] yields one form for two
      // entries. The number of forms is not compared with pluralForms(); plural() copes with a
      // short list.
      if (forms.size() != value.size() || forms.empty()) forms.clear();
    }
    if (forms.empty()) {
      error = fmt::format("{}: messages: \"{}\": not a text nor a list of texts", path, key);
      return false;
    }
    messages[key] = std::move(forms);
  }
  return true;
}

bool Catalogue::use(const std::string& code, std::string& error) {
  const Row* row = nullptr;
  for (const Row& r : table()) {
    if (r.language.code == code) row = &r;
  }
  if (!row) {
    error = fmt::format("no language \"{}\"", code);
    return false;
  }
  // Built aside and moved into place only at the end, so a failed read leaves the language in
  // force as it was.
  Catalogue next;
  next.language_ = &row->language;
  if (code != "en") {
    std::map<std::string, std::vector<std::string>> messages;
    if (!read(Application::dataDirectory() + "/lang/" + code + ".json", messages, error)) return false;
    // Copied over because the two maps have different comparators. The member's std::less<> lets
    // find() take a string_view without making a string.
    next.messages_.insert(messages.begin(), messages.end());
  }
  inForce() = std::move(next);
  return true;
}

const Catalogue& Catalogue::current() {
  Catalogue& c = inForce();
  // Before the first successful use() there is no language yet, and the other methods dereference
  // this pointer.
  if (!c.language_) c.language_ = &table().front().language;
  return c;
}

std::string Catalogue::text(std::string_view english) const {
  const auto found = messages_.find(english);
  // front() relies on read() refusing empty lists. For a plural message this is its first form.
  return found == messages_.end() ? std::string(english) : found->second.front();
}

std::string Catalogue::plural(std::string_view one, std::string_view other, long count) const {
  const auto found = messages_.find(one);
  const std::size_t form = static_cast<std::size_t>(pluralForm(language_->code, count));
  std::string chosen;
  // If the message or the needed form is lacking, the English pair is used with English's own
  // rule, not the language's. English has no messages, so it always takes that path.
  if (found != messages_.end() && form < found->second.size()) {
    chosen = found->second[form];
  } else {
    chosen = std::string(pluralForm("en", count) == 0 ? one : other);
  }
  return fill(std::move(chosen), {{"n", number(count)}});
}

std::string Catalogue::number(long value) const {
  const Numbers& n = rowOf(language_->code).numbers;
  const std::string plain = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  const bool grouped = static_cast<int>(plain.size()) >= n.minimumGrouping;
  std::string out = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // A mark goes in wherever the digits still to come are a multiple of three. In Spanish 12500
    // has the five digits needed and gets its mark before the third, "12.500", while 1234 stays
    // whole. The minus sign is not counted.
    if (grouped && i > 0 && (plain.size() - i) % 3 == 0) out += n.groupMark;
    out += n.digits[plain[i] - '0'];
  }
  return out;
}

std::string Catalogue::digits(std::string_view text) const {
  const Numbers& n = rowOf(language_->code).numbers;
  std::string out;
  for (const char c : text) {
    // Bytes of multi-byte UTF-8 characters lie above the ASCII range, so they are copied
    // unchanged. No group marks are added.
    if (c >= '0' && c <= '9') {
      out += n.digits[c - '0'];
    } else {
      out += c;
    }
  }
  return out;
}

// The result indexes a message's list of forms, so it must stay below pluralForms() for the same
// code. Zero takes form 0 in French but form 1 in English.
int Catalogue::pluralForm(const std::string& code, long count) {
  const long n = count < 0 ? -count : count;
  if (code == "zh_CN") return 0;
  if (code == "fr" || code == "pt_BR") return n > 1 ? 1 : 0;
  if (code == "ru") {
    if (n % 10 == 1 && n % 100 != 11) return 0;
    // The teens are kept out of the "few" form: 22 gives 1, but 12 gives 2, as do 11 and 25.
    return n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? 1 : 2;
  }
  if (code == "ar") {
    if (n <= 2) return static_cast<int>(n);
    if (n % 100 >= 3 && n % 100 <= 10) return 3;
    // The last two digits decide above 2: 103 gives 3, 111 gives 4, and 100 and 102 give 5.
    return n % 100 >= 11 ? 4 : 5;
  }
  return n == 1 ? 0 : 1;
}

int Catalogue::pluralForms(const std::string& code) {
  if (code == "zh_CN") return 1;
  if (code == "ru") return 3;
  if (code == "ar") return 6;
  return 2;
}

// Repeated names are kept, so "{n} of {n}" gives "n" twice. Sorting lets two texts be compared
// even when they place their names in a different order. An opening brace that is never closed
// ends the search.
std::vector<std::string> Catalogue::placeholders(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    out.emplace_back(text.substr(open + 1, close - open - 1));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string Catalogue::fill(std::string text, Args args) {
  for (const auto& [name, value] : args) {
    const std::string mark = "{" + std::string(name) + "}";
    // The search resumes after the inserted value, so a value that contains its own mark does not
    // loop forever. Arguments are applied in turn, so a later one also replaces its mark inside an
    // earlier value.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

std::string tr(std::string_view english, Catalogue::Args args) {
  return Catalogue::fill(Catalogue::current().text(english), args);
}

// plural() has already filled `{n}` with the formatted count, so `args` is for the other
// placeholders.
std::string trn(std::string_view one, std::string_view other, long count, Catalogue::Args args) {
  return Catalogue::fill(Catalogue::current().plural(one, other, count), args);
}

}  // namespace platform
