/*
 * Turns a recorded run into bytes and back: a text header with one "name values" line for each
 * fact, then a zlib-packed binary stream of inputs and bus poses. Replay::encode writes the
 * header, has encodeInputs build the stream through Writer, and joins the two with an inputs line
 * holding both sizes and a checksum. Replay::decode walks the same path backwards with Text and
 * Reader and gives up at the first value out of bounds. Neither format tags its parts, so each
 * writing function and its reading twin must keep the same order and change together.
 */
#include "platform/app/Replay.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/core/SafeFile.h"
#include "platform/core/Time.h"
#include "platform/input/SteeringMode.h"

namespace platform {
namespace {
constexpr const char* kMagic = "shuttle-duty replay";
constexpr std::size_t kLargestInputs = 64u << 20;  // far beyond any run; a bigger claim is damage

// --- the input stream: varints, zigzag deltas, runs ---

class Writer {
 public:
  // Seven bits a byte, lowest first, with the top bit set on every byte but the last: 300 becomes
  // 0xAC 0x02, and anything below 128 takes one byte.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      out.push_back(static_cast<char>((v & 0x7f) | 0x80));
      v >>= 7;
    }
    out.push_back(static_cast<char>(v));
  }
  void signedVarint(std::int64_t v) {
    // Zigzag: the sign moves to the lowest bit so small negative numbers stay short; 0, -1, 1, -2
    // become 0, 1, 2, 3. The shift by 63 gives all ones for a negative number and zero otherwise.
    varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
  }
  void byte(unsigned v) { out.push_back(static_cast<char>(v)); }
  void raw(const void* data, std::size_t n) { out.append(static_cast<const char*>(data), n); }
  std::string out;
};

// Reads back what Writer wrote; every read returns false instead of running past the end. It keeps
// a reference, so the string must outlive it. at_ never passes in_.size(), which is why the
// subtractions below cannot wrap.
class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  bool varint(std::uint64_t& v) {
    v = 0;
    // Ten groups of seven bits cover 64, so a tenth byte that still asks for another ends the loop
    // and fails.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= in_.size()) return false;
      const auto b = static_cast<unsigned char>(in_[at_++]);
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool signedVarint(std::int64_t& v) {
    std::uint64_t u = 0;
    if (!varint(u)) return false;
    // Undoes the zigzag: 3 gives 1 ^ -1, which is -2.
    v = static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
    return true;
  }
  bool byte(unsigned& v) {
    if (at_ >= in_.size()) return false;
    v = static_cast<unsigned char>(in_[at_++]);
    return true;
  }
  bool raw(void* data, std::size_t n) {
    if (in_.size() - at_ < n) return false;
    std::memcpy(data, in_.data() + at_, n);
    at_ += n;
    return true;
  }
  // A count that the bytes left could hold at `each` bytes an item.
  bool count(std::uint64_t& n, std::size_t each) { return varint(n) && n <= (in_.size() - at_) / each; }
  bool done() const { return at_ == in_.size(); }

 private:
  const std::string& in_;
  std::size_t at_ = 0;
};

// One step is 1/32767, so -1, 0 and 1 come back exactly and anything between moves by at most
// about half a step: 0.5 is stored as 16384 and returns as roughly 0.500015.
std::int64_t steps(float v) { return std::lround(v * 32767.0f); }
float fromSteps(std::int64_t n) { return static_cast<float>(n) / 32767.0f; }

// Frame steps in runs of equal ones; a window's 0.1 ms steps as deltas, any
// other (the headless 1/60 s) as its bits.
void writeSteps(Writer& w, const std::vector<float>& frames) {
  std::vector<std::pair<float, std::uint64_t>> runs;
  for (float f : frames) {
    // Compared as bits, not values, so 0.0 and -0.0 stay separate runs and each frame step is
    // restored exactly.
    if (!runs.empty() && std::bit_cast<std::uint32_t>(runs.back().first) == std::bit_cast<std::uint32_t>(f)) {
      ++runs.back().second;
    } else {
      runs.emplace_back(f, 1);
    }
  }
  w.varint(runs.size());
  std::int64_t last = 0;
  for (const auto& [f, n] : runs) {
    const std::int64_t tenths = std::lround(f * 1e4f);
    // The second test repeats the arithmetic readSteps will do, so the short form is used only
    // when it gives back the very same float. 0.0167 is stored as 167; 1/60 would also round to
    // 167 but come back as 0.0167, so it goes out raw.
    const bool onGrid = InputTape::quantizedStep(f) == f && static_cast<float>(tenths) / 1e4f == f;
    // Run length and form share one number, the lowest bit marking raw bits: three frames on the
    // grid give 6, three raw ones 7.
    w.varint(n * 2 + (onGrid ? 0 : 1));
    if (onGrid) {
      w.signedVarint(tenths - last);
      // Only grid runs move the base of the deltas; readSteps likewise leaves its own alone after
      // a raw run.
      last = tenths;
    } else {
      w.raw(&f, sizeof f);
    }
  }
}

// Adds `delta` to `value`; false, leaving it, when the sum would not fit.
bool add(std::int64_t& value, std::int64_t delta) { return !__builtin_add_overflow(value, delta, &value); }

bool within(std::int64_t v, std::int64_t most) { return v >= -most && v <= most; }

// Runs are all read and their total checked before any is expanded, so a
// few bytes cannot claim more items than a day's run holds.
template <class T>
void expand(const std::vector<std::pair<T, std::uint64_t>>& runs, std::uint64_t total, std::vector<T>& out) {
  // Callers must have checked that total is the sum of the run lengths and within the limit, as
  // this is where the memory is taken.
  out.reserve(total);
  for (const auto& [v, n] : runs) out.insert(out.end(), n, v);
}

bool readSteps(Reader& r, std::vector<float>& frames) {
  std::uint64_t count = 0;
  // A run takes at least two bytes, its head and a one-byte delta, so a count the remaining bytes
  // cannot hold is refused before the reserve below.
  if (!r.count(count, 2)) return false;
  std::vector<std::pair<float, std::uint64_t>> runs;
  runs.reserve(count);
  std::uint64_t total = 0;
  std::int64_t last = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t head = 0;
    // Empty runs are refused. The limit is tested by subtraction because total never exceeds
    // kLargestFrames, whereas adding a huge run length first could wrap round and pass.
    if (!r.varint(head) || head / 2 == 0 || head / 2 > Replay::kLargestFrames - total) return false;
    float f = 0.0f;
    if (head & 1) {
      if (!r.raw(&f, sizeof f)) return false;
    } else {
      std::int64_t delta = 0;
      if (!r.signedVarint(delta) || !add(last, delta)) return false;
      f = static_cast<float>(last) / 1e4f;
    }
    // Raw bits can spell a NaN, an infinity or a negative number, and a delta can lead below zero;
    // none of them is a length of time.
    if (!std::isfinite(f) || f < 0.0f) return false;
    total += head / 2;
    runs.emplace_back(f, head / 2);
  }
  expand(runs, total, frames);
  return true;
}

// Values of a few channels in runs of equal ones, each changed channel as
// its delta in 1/32767 steps.
template <int Channels, class T, class Get>
void writeChannels(Writer& w, const std::vector<T>& values, Get get) {
  std::vector<std::pair<T, std::uint64_t>> runs;
  for (const T& v : values) {
    if (!runs.empty() && runs.back().first == v) {
      ++runs.back().second;
    } else {
      runs.emplace_back(v, 1);
    }
  }
  w.varint(runs.size());
  // Channels is the index of the last channel, not their number: writeChannels<3> handles four
  // values. Both sides start from all zeros, so the first run needs no special case.
  std::array<std::int64_t, Channels + 1> last{};
  for (const auto& [v, n] : runs) {
    const std::array<std::int64_t, Channels + 1> now = get(v);
    // Bit c says that channel c has a delta following. From rest, 60 frames of full throttle take
    // five bytes: the length 60, the mask 1, and 32767 as a three-byte varint.
    unsigned changed = 0;
    for (int c = 0; c <= Channels; ++c) changed |= (now[c] != last[c] ? 1u : 0u) << c;
    w.varint(n);
    w.byte(changed);
    for (int c = 0; c <= Channels; ++c) {
      if (changed & (1u << c)) w.signedVarint(now[c] - last[c]);
    }
    last = now;
  }
}

template <int Channels, class T, class Make>
bool readChannels(Reader& r, std::vector<T>& values, Make make) {
  std::uint64_t count = 0;
  // Two bytes is the least a run can take, its length and a mask of zero. That mask does occur,
  // when two values differ by less than a step and round alike.
  if (!r.count(count, 2)) return false;
  std::vector<std::pair<T, std::uint64_t>> runs;
  runs.reserve(count);
  std::uint64_t total = 0;
  std::array<std::int64_t, Channels + 1> last{};
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t n = 0;
    unsigned changed = 0;
    // The last test refuses mask bits beyond the known channels, whose deltas would otherwise be
    // read as the start of the next run.
    if (!r.varint(n) || n == 0 || n > Replay::kLargestFrames - total || !r.byte(changed) || changed >> (Channels + 1)) {
      return false;
    }
    for (int c = 0; c <= Channels; ++c) {
      std::int64_t delta = 0;
      if ((changed & (1u << c)) && !r.signedVarint(delta)) return false;
      // A channel not in the mask adds zero and keeps its value. The add must come first, since it
      // catches a sum that does not fit before the range is looked at; what passes becomes a float
      // from -1 to 1.
      if (!add(last[c], delta) || !within(last[c], 32767)) return false;
    }
    total += n;
    runs.emplace_back(make(last), n);
  }
  expand(runs, total, values);
  return true;
}

// --- the bus's poses: times in ms as deltas, places in mm as second
// deltas (a moving bus keeps its speed from pose to pose), turns as deltas ---

constexpr double kMm = 1000.0;
constexpr std::int64_t kLargestMm = 100'000'000;  // 100 km from the origin: beyond that, damage
constexpr std::uint64_t kLargestMs = 86'400'000;  // a day

void writePoses(Writer& w, const std::vector<Replay::Pose>& poses) {
  w.varint(poses.size());
  std::int64_t lastMs = 0;
  std::array<std::int64_t, 3> at{}, step{};
  std::array<std::int64_t, 4> turn{};
  glm::quat previous{1.0f, 0.0f, 0.0f, 0.0f};
  for (const Replay::Pose& p : poses) {
    const std::int64_t ms = std::llround(static_cast<double>(p.time) * 1000.0);
    // A time earlier than the last is stored as no time passed, since the delta is unsigned: 100,
    // 90, 120 ms are written as 100, 0, 20 and read as 100, 100, 120.
    w.varint(static_cast<std::uint64_t>(std::max<std::int64_t>(ms - lastMs, 0)));
    lastMs = std::max(ms, lastMs);
    for (int c = 0; c < 3; ++c) {
      const std::int64_t mm = std::llround(static_cast<double>(p.position[c]) * kMm);
      // Stores the change of the step, not the step: places at 0, 500, 1000 and 1500 mm give 0,
      // 500, 0, 0. Differences are taken between rounded places, so rounding errors do not add up
      // along the run.
      w.signedVarint(mm - at[c] - step[c]);
      step[c] = mm - at[c];
      at[c] = mm;
    }
    // q and -q turn alike: the one nearer the last keeps the deltas small.
    const glm::quat q = glm::dot(p.rotation, previous) < 0.0f ? -p.rotation : p.rotation;
    // Keeps the sign that was written, not the one recorded, so the next pose is compared with
    // what its deltas build on.
    previous = q;
    const std::array<float, 4> parts{q.w, q.x, q.y, q.z};
    for (int c = 0; c < 4; ++c) {
      // The clamp matters for a part a hair above 1 through float error, which could round past
      // 32767 and make readPoses refuse the recording.
      const std::int64_t now = steps(std::clamp(parts[c], -1.0f, 1.0f));
      w.signedVarint(now - turn[c]);
      turn[c] = now;
    }
  }
}

bool readPoses(Reader& r, std::vector<Replay::Pose>& poses) {
  std::uint64_t count = 0;
  // A pose takes at least eight bytes: one for its time, three for its place and four for its
  // turn.
  if (!r.count(count, 8) || count > Replay::kLargestFrames) return false;
  std::uint64_t ms = 0;
  std::array<std::int64_t, 3> at{}, step{};
  std::array<std::int64_t, 4> turn{};
  poses.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t delta = 0;
    // ms stays within kLargestMs, so the subtraction cannot wrap and the sum below cannot
    // overflow.
    if (!r.varint(delta) || delta > kLargestMs - ms) return false;
    ms += delta;
    Replay::Pose p;
    p.time = static_cast<float>(static_cast<double>(ms) / 1000.0);
    for (int c = 0; c < 3; ++c) {
      std::int64_t change = 0;
      // Bounding the change before it is added keeps the sums small: with step and place already
      // within the limit, neither can go beyond three times it, far from overflowing, before the
      // check below.
      if (!r.signedVarint(change) || !within(change, kLargestMm)) return false;
      step[c] += change;
      at[c] += step[c];
      if (!within(at[c], kLargestMm) || !within(step[c], kLargestMm)) return false;
      p.position[c] = static_cast<float>(static_cast<double>(at[c]) / kMm);
    }
    for (int c = 0; c < 4; ++c) {
      std::int64_t change = 0;
      // The widest honest change is from one end of the range to the other, 65534 steps.
      if (!r.signedVarint(change) || !within(change, 2 * 32767)) return false;
      turn[c] += change;
      if (!within(turn[c], 32767)) return false;
    }
    const glm::quat q(fromSteps(turn[0]), fromSteps(turn[1]), fromSteps(turn[2]), fromSteps(turn[3]));
    // Four parts near zero have no direction to normalize. A unit rotation rounded to steps keeps
    // a length very close to 1, so half is a wide margin, and normalizing then removes the
    // rounding error.
    if (glm::length(q) < 0.5f) return false;
    p.rotation = glm::normalize(q);
    poses.push_back(p);
  }
  return true;
}

// The stream is frame steps, drives, sticks, buttons, then poses, with nothing to mark where one
// ends; decodeInputs relies on exactly this order.
std::string encodeInputs(const InputTape& t, const std::vector<Replay::Pose>& poses) {
  Writer w;
  writeSteps(w, t.frameSteps);
  using Drive = InputTape::Drive;
  // The last channel of a drive is the handbrake, 0 or 1.
  writeChannels<3>(w, t.drives, [](const Drive& d) {
    return std::array<std::int64_t, 4>{steps(d.throttle), steps(d.steer), steps(d.brake), d.handbrake ? 1 : 0};
  });
  writeChannels<1>(w, t.sticks, [](const glm::vec2& s) { return std::array<std::int64_t, 2>{steps(s.x), steps(s.y)}; });
  w.varint(t.buttons.size());
  std::uint32_t lastFrame = 0;
  for (const InputTape::ButtonEvent& b : t.buttons) {
    // Events must be in frame order: the difference is unsigned, and a step backwards would wrap
    // to a huge number.
    w.varint(b.frame - lastFrame);
    lastFrame = b.frame;
    // Bit 0 is press and bit 1 is over, so 3 is the largest kind decodeInputs accepts.
    w.byte((b.press ? 1u : 0u) | (b.over ? 2u : 0u));
    w.varint(b.path.size());
    w.raw(b.path.data(), b.path.size());
  }
  // None, as a recording made before poses were kept.
  if (!poses.empty()) writePoses(w, poses);
  return w.out;
}

// Adds to what `t` and `poses` already hold, so both must come in empty. When it returns false
// they may be partly filled.
bool decodeInputs(const std::string& bytes, InputTape& t, std::vector<Replay::Pose>& poses) {
  Reader r(bytes);
  if (!readSteps(r, t.frameSteps)) return false;
  using Drive = InputTape::Drive;
  if (!readChannels<3>(r, t.drives, [](const std::array<std::int64_t, 4>& c) {
        return Drive{fromSteps(c[0]), fromSteps(c[1]), fromSteps(c[2]), c[3] != 0};
      })) {
    return false;
  }
  if (!readChannels<1>(r, t.sticks, [](const std::array<std::int64_t, 2>& c) {
        return glm::vec2(fromSteps(c[0]), fromSteps(c[1]));
      })) {
    return false;
  }
  std::uint64_t buttons = 0;
  // The shortest event is three bytes: frame delta, kind, and the length of an empty path.
  if (!r.count(buttons, 3)) return false;
  std::uint64_t frame = 0;
  for (std::uint64_t i = 0; i < buttons; ++i) {
    std::uint64_t delta = 0, length = 0;
    unsigned kind = 0;
    if (!r.varint(delta) || !r.byte(kind) || kind > 3 || !r.varint(length) || length > 4096) return false;
    frame += delta;
    // An event has to fall on a recorded frame, so the steps must be read before the buttons, and
    // a recording with no frames can have none.
    if (frame >= t.frameSteps.size()) return false;
    InputTape::ButtonEvent e{static_cast<std::uint32_t>(frame), (kind & 1) != 0, (kind & 2) != 0,
                             std::string(length, '\0')};
    if (!r.raw(e.path.data(), length)) return false;
    t.buttons.push_back(std::move(e));
  }
  // Recordings made before the poses were kept end here; they play all the same.
  return r.done() || (readPoses(r, poses) && !poses.empty() && r.done());
}

// --- the header: one "name values" line each ---

std::string hexFloat(double v) { return fmt::format("{:a}", v); }

// Over the header above the inputs line and the inputs before packing: a
// changed stored value would make a replay go its own way unnoticed.
unsigned long checksum(std::string_view header, const std::string& raw) {
  // The second call carries on from the first result, which gives the same sum as one pass over
  // the header and inputs joined together, without copying them.
  const auto withHeader = crc32(0L, reinterpret_cast<const Bytef*>(header.data()), static_cast<uInt>(header.size()));
  return crc32(withHeader, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uInt>(raw.size()));
}

// A length-prefixed string: "<bytes>:<text>", so keys may hold anything.
void writeSized(std::string& out, const std::string& s) { out += std::to_string(s.size()) + ":" + s; }

// The header read in place: each step checks the bytes it needs are there.
class Text {
 public:
  explicit Text(std::string_view in) : in_(in) {}
  // Moves on only when the text matches, so a caller can try one word and then another, as decode
  // does with "completed " and "unfinished ".
  bool literal(std::string_view s) {
    if (in_.substr(at_, s.size()) != s) return false;
    at_ += s.size();
    return true;
  }
  // Up to the next space or end of line, at least one byte.
  bool word(std::string_view& w) {
    const std::size_t end = std::min(in_.find_first_of(" \n", at_), in_.size());
    if (end == at_) return false;
    w = in_.substr(at_, end - at_);
    at_ = end;
    return true;
  }
  // Takes the line with any spaces in it but leaves the line end unread, so the caller must still
  // match "\n". Text with no line end fails.
  bool rest(std::string& line) {
    const std::size_t end = in_.find('\n', at_);
    if (end == std::string_view::npos) return false;
    line = in_.substr(at_, end - at_);
    at_ = end;
    return true;
  }
  template <class T>
  bool number(T& v) {
    std::string_view w;
    if (!word(w)) return false;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word has to be the number: "12x" is refused, as is a value too large for the type.
    return ec == std::errc() && end == w.data() + w.size();
  }
  bool real(double& v) {
    std::string_view w;
    if (!word(w)) return false;
    // strtod needs a terminated string, which a view into the file is not, hence the copy. It
    // reads the hexadecimal form that hexFloat writes.
    const std::string text(w);
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(v);
  }
  bool sized(std::string& s) {
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(in_.data() + at_, in_.data() + in_.size(), n);
    // The end is tested before the byte there is looked at, as the digits may run up to the last
    // byte. "3:abc" reads as abc, and a length above 1 MiB is refused.
    if (ec != std::errc() || end == in_.data() + in_.size() || *end != ':' || n > 1u << 20) return false;
    at_ = static_cast<std::size_t>(end - in_.data()) + 1;
    if (in_.size() - at_ < n) return false;
    s = in_.substr(at_, n);
    at_ += n;
    return true;
  }
  std::size_t at() const { return at_; }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
};

// The twin of the store loop in encode: "i" or "s", the sized key, then a plain number or a sized
// string. Sizes rather than separators let a key hold spaces and line ends.
bool readEntry(Text& t, PreferenceStore::Entry& e) {
  if (t.literal("i ")) {
    e.isInt = true;
    return t.sized(e.key) && t.literal(" ") && t.number(e.intValue) && t.literal("\n");
  }
  e.isInt = false;
  return t.literal("s ") && t.sized(e.key) && t.literal(" ") && t.sized(e.stringValue) && t.literal("\n");
}

// Whether the numbers are ones the game itself records.
bool plausible(const Replay& r) {
  // Exact comparison works here because the scale is written as a hexadecimal float and comes back
  // with the same bits.
  const bool clock = r.timeScale == 0.0f || r.timeScale == Time::pausedScale || r.timeScale == 1.0f;
  return r.mode >= 0 && r.mode <= 1 && r.level >= 0 && r.bus >= 0 && r.steeringMode >= SteeringMode::kButtons &&
         r.steeringMode <= SteeringMode::kJoystick && clock && r.fixedPhase >= 0.0 &&
         r.fixedPhase <= Time::fixedDeltaTime && r.playTime >= 0.0f && r.playTime <= Replay::kLargestSeconds;
}
}  // namespace

std::string Replay::encode() const {
  std::string out = std::string(kMagic) + "\n";
  out += fmt::format("version {}\n", version);
  out += fmt::format("level {} {} {}\n", mode, level, levelHash);
  out += fmt::format("bus {}\nsteering {}\n", bus, steeringMode);
  out += fmt::format("random {} {}\n", random.seed, random.draws);
  // Hexadecimal floats lose nothing, whereas a short decimal could shift the phase by a bit.
  out += fmt::format("phase {} {}\n", hexFloat(fixedPhase), hexFloat(timeScale));
  // The ride score rides at the end of the line, where it is scored.
  out += fmt::format("outcome {} {}{}\n", completed ? "completed" : "unfinished", hexFloat(playTime),
                     ride >= 0 ? fmt::format(" {}", ride) : "");
  out += fmt::format("store {}\n", store.size());
  for (const PreferenceStore::Entry& e : store) {
    out += e.isInt ? "i " : "s ";
    writeSized(out, e.key);
    out += " ";
    if (e.isInt) {
      out += std::to_string(e.intValue);
    } else {
      writeSized(out, e.stringValue);
    }
    out += "\n";
  }
  const std::string raw = encodeInputs(inputs, poses);
  // compressBound gives the most the packed data could need. compress2 takes packedSize as the
  // room available and leaves in it the bytes written, hence the resize after it.
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            raw.size(), Z_BEST_COMPRESSION);
  packed.resize(packedSize);
  // The checksum is worked out before the line is appended, so it covers the header up to but not
  // including this line, the same stretch decode cuts out as `header`.
  out += fmt::format("inputs {} {} {:08x}\n", packed.size(), raw.size(), checksum(out, raw));
  return out + packed;
}

// `out` is only fit to use when this returns true; after a failure it may hold the part read so
// far, and `error` says what was wrong.
bool Replay::decode(const std::string& bytes, Replay& out, std::string& error) {
  out = Replay{};
  Text t(bytes);
  if (!t.literal(kMagic) || !t.literal("\n")) {
    error = "it is not a Shuttle Duty replay";
    return false;
  }
  // Set ahead of the checks, so every plain `return false` from here to the inputs reports the
  // header.
  error = "it is damaged (the header)";
  std::string_view word;
  double phase = 0.0, scale = 0.0, played = 0.0;
  std::size_t entries = 0;
  // Reads the lines in the order encode writes them, and stops at the first that does not fit. The
  // version's line end is matched by itself because rest leaves it unread.
  if (!t.literal("version ") || !t.rest(out.version) || out.version.empty() || !t.literal("\n") ||
      !t.literal("level ") || !t.number(out.mode) || !t.literal(" ") || !t.number(out.level) || !t.literal(" ") ||
      !t.word(word) || !t.literal("\n") || !t.literal("bus ") || !t.number(out.bus) || !t.literal("\nsteering ") ||
      !t.number(out.steeringMode) || !t.literal("\nrandom ") || !t.number(out.random.seed) || !t.literal(" ") ||
      !t.number(out.random.draws) || !t.literal("\nphase ") || !t.real(phase) || !t.literal(" ") || !t.real(scale) ||
      !t.literal("\noutcome ")) {
    return false;
  }
  out.levelHash = word;
  out.fixedPhase = phase;
  if (scale < 0.0 || scale > 1.0) return false;  // before it is made a float
  out.timeScale = static_cast<float>(scale);
  if (t.literal("completed ")) {
    out.completed = true;
  } else if (!t.literal("unfinished ")) {
    return false;
  }
  if (!t.real(played)) return false;
  // A run scored for its ride carries the score; one out of range is damage.
  if (t.literal(" ") && (!t.number(out.ride) || out.ride < 0 || out.ride > 100)) return false;
  if (!t.literal("\nstore ") || !t.number(entries) || !t.literal("\n") || entries > 100000) return false;
  // Tested as a double, before the narrowing to float, and before plausible looks at playTime.
  if (played < 0.0 || played > kLargestSeconds) return false;
  out.playTime = static_cast<float>(played);
  if (!plausible(out)) return false;
  for (std::size_t i = 0; i < entries; ++i) {
    PreferenceStore::Entry e;
    if (!readEntry(t, e)) return false;
    out.store.push_back(std::move(e));
  }
  // Must be taken before the inputs line is read, so that it ends where encode's header ended when
  // it made the checksum.
  const std::string_view header = std::string_view(bytes).substr(0, t.at());
  std::size_t packedSize = 0, rawSize = 0;
  if (!t.literal("inputs ") || !t.number(packedSize) || !t.literal(" ") || !t.number(rawSize) || !t.literal(" ") ||
      !t.word(word) || !t.literal("\n") || rawSize > kLargestInputs) {
    return false;
  }
  const std::string checkText(word);
  const std::size_t at = t.at();
  error = "it is damaged (the inputs)";
  // The packed bytes must fill the rest of the file exactly: a file cut short and one with
  // something added are both refused.
  if (bytes.size() - at != packedSize) return false;
  std::string raw(rawSize, '\0');
  // Goes in as the room available and comes out as the bytes unpacked, so a stream shorter than
  // the header claims shows up as a mismatch.
  uLongf got = rawSize;
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &got, reinterpret_cast<const Bytef*>(bytes.data() + at),
                 packedSize) != Z_OK ||
      got != rawSize) {
    return false;
  }
  if (fmt::format("{:08x}", checksum(header, raw)) != checkText) {
    error = "it is damaged (it does not match its checksum)";
    return false;
  }
  // The error text is still the one for the inputs, set before unpacking, so a failure here needs
  // no message of its own.
  if (!decodeInputs(raw, out.inputs, out.poses)) return false;
  error.clear();
  return true;
}

bool Replay::save(const std::filesystem::path& file, std::string& error) const {
  return SafeFile::replace(file, encode(), error);
}

bool Replay::load(const std::filesystem::path& file, Replay& out, std::string& error) {
  // Any file may be dropped on the window: a film is not read whole.
  constexpr std::size_t kLargest = 64u << 20;  // an hour's run is well under a megabyte
  std::string bytes;
  // A missing and an unreadable file share the ending below, which empties `out` and wraps the
  // reason SafeFile gave. A file that is too large leaves `out` as it was.
  switch (SafeFile::read(file, kLargest, bytes, error)) {
    case SafeFile::Read::ok: return decode(bytes, out, error);
    case SafeFile::Read::tooLarge: error = "it is too large to be a Shuttle Duty replay"; return false;
    case SafeFile::Read::missing:
    case SafeFile::Read::unreadable: break;
  }
  out = Replay{};
  error = "it cannot be read (" + error + ")";
  return false;
}

std::string Replay::fileHash(const std::filesystem::path& file) {
  constexpr std::size_t kLargest = 64u << 20;  // level files are a few kilobytes
  std::string bytes, error;
  // Every failure gives an empty string, which no real hash can equal, as hash returns 16 digits
  // even for empty input.
  if (SafeFile::read(file, kLargest, bytes, error) != SafeFile::Read::ok) return "";
  return hash(bytes);
}

// 64-bit FNV-1a: each byte is mixed in by xor and then multiplied, wrapping at 64 bits by design.
// It tells files apart but is no protection against deliberate forgery.
std::string Replay::hash(std::string_view bytes) {
  std::uint64_t sum = 14695981039346656037ull;
  for (const char c : bytes) {
    // Without the cast a byte of 0x80 or more could be sign-extended where char is signed, and the
    // same file would hash differently from one platform to another.
    sum ^= static_cast<unsigned char>(c);
    sum *= 1099511628211ull;
  }
  return fmt::format("{:016x}", sum);
}

}  // namespace platform
