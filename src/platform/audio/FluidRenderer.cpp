#include "platform/audio/FluidRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/FluidSynthLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/MappedFile.h"
#include "platform/core/SafeFile.h"

namespace platform {
namespace {
// Debian's General MIDI sets (timgm6mb-soundfont and the alternatives it joins).
constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                                       "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
constexpr double kRingOn = 2.5;  // seconds of release and reverb after the last note
constexpr int kBlock = 64;
constexpr double kEndFade = 0.15;  // seconds
constexpr float kPeak = 0.75f;
constexpr double kGain = 0.4;
constexpr int kPolyphony = 64;
constexpr double kRoomSize = 0.55;
constexpr double kReverbLevel = 0.6;

struct Event {
  double at;
  int channel, key, velocity;  // velocity 0: off
};

// The SoundFont, loaded once and lent to the renders, which take turns:
// loading it costs more than playing a tune, and a load for each render side
// by side held tens of megabytes at once. Each render plays on a new synth
// of its own (a used one keeps its reverb ringing), so a tune sounds the
// same whatever was played before it. The SoundFont is let go when no
// render waits for it and no session keeps it.
class Band {
 public:
  static Band& shared() {
    static Band& band = *new Band;  // never destroyed: workers may still render at exit
    return band;
  }
  // A new synth with the SoundFont; null (said in the log) if it would not load.
  fluid_synth_t* take(const std::string& name, int sampleRate) {
    keep();
    turn_.lock();
    if (keeper_ && sampleRate_ != sampleRate) close();
    if (!keeper_) open(name, sampleRate);
    if (!keeper_) return nullptr;
    fluid_synth_t* synth = fluid_->newSynth(settings_);
    fluid_->addSoundFont(synth, soundFont_);
    return synth;
  }
  void give(fluid_synth_t* synth) {
    if (synth) {
      fluid_->removeSoundFont(synth, soundFont_);  // the keeper's to free
      fluid_->deleteSynth(synth);
    }
    if (--users_ == 0) close();
    turn_.unlock();
  }
  void keep() { ++users_; }
  void letGo() {
    std::lock_guard lock(turn_);
    if (--users_ == 0) close();
  }

 private:
  void open(const std::string& name, int sampleRate) {
    fluid_ = FluidSynthLibrary::get();
    if (!fluid_) return;
    settings_ = fluid_->newSettings();
    fluid_->setNumber(settings_, "synth.sample-rate", static_cast<double>(sampleRate));
    fluid_->setNumber(settings_, "synth.gain", kGain);
    fluid_->setInteger(settings_, "synth.threadsafe-api", 0);
    fluid_->setInteger(settings_, "synth.polyphony", kPolyphony);
    fluid_->setInteger(settings_, "synth.chorus.active", 0);
    fluid_->setNumber(settings_, "synth.reverb.room-size", kRoomSize);
    fluid_->setNumber(settings_, "synth.reverb.level", kReverbLevel);
    keeper_ = fluid_->newSynth(settings_);
    sampleRate_ = sampleRate;
    const int id = fluid_->loadSoundFont(keeper_, FluidRenderer::soundFont().c_str(), 1);
    soundFont_ = id == FLUID_FAILED ? nullptr : fluid_->soundFontById(keeper_, id);
    if (!soundFont_) {
      Log::line("Audio: the SoundFont {} would not load; \"{}\" stays silent", FluidRenderer::soundFont(), name);
      close();
    }
  }
  void close() {
    if (keeper_) fluid_->deleteSynth(keeper_);
    if (settings_) fluid_->deleteSettings(settings_);
    keeper_ = nullptr;
    settings_ = nullptr;
    soundFont_ = nullptr;
  }

  std::mutex turn_;
  std::atomic<int> users_{0};
  const FluidSynthLibrary* fluid_ = nullptr;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* keeper_ = nullptr;  // holds the SoundFont, never plays
  fluid_sfont_t* soundFont_ = nullptr;
  int sampleRate_ = 0;
};

// Rendered tunes kept on disk, each in a file named by a hash of all that
// makes it (the notes, the synth's settings and version, the SoundFont), so
// a later start reads them back and loads no SoundFont. A file that does
// not read back whole is rendered again.
class Shelf {
 public:
  static Shelf& shared() {
    static Shelf& shelf = *new Shelf;  // never destroyed: workers may still render at exit
    return shelf;
  }
  void setDirectory(std::filesystem::path directory) {
    std::lock_guard lock(mutex_);
    directory_ = std::move(directory);
  }
  std::filesystem::path file(const std::vector<FluidRenderer::Channel>& channels,
                             const std::vector<FluidRenderer::Note>& notes, double seconds, bool loop, int sampleRate) {
    std::lock_guard lock(mutex_);
    if (directory_.empty()) return {};
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    const auto mix = [&hash](const auto& value) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
      for (std::size_t i = 0; i < sizeof value; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    for (const char c : FluidRenderer::soundFont() + "|" FLUIDSYNTH_VERSION) mix(c);
    std::error_code error;
    mix(std::filesystem::file_size(FluidRenderer::soundFont(), error));
    mix(std::filesystem::last_write_time(FluidRenderer::soundFont(), error).time_since_epoch().count());
    for (const double setting : {kRingOn, kEndFade, static_cast<double>(kPeak), kGain, kRoomSize, kReverbLevel})
      mix(setting);
    mix(kPolyphony);
    mix(kBlock);
    mix(seconds);
    mix(loop);
    mix(sampleRate);
    for (const FluidRenderer::Channel& c : channels) {
      for (const int v : {c.program, c.volume, c.reverb, c.chorus}) mix(v);
    }
    for (const FluidRenderer::Note& n : notes) {
      mix(n.start);
      mix(n.length);
      for (const int v : {n.channel, n.key, n.velocity}) mix(v);
    }
    return directory_ / fmt::format("tune-{:016x}.pcm", hash);
  }

  // The samples' checksum (64-bit FNV-1a over the samples), kept in the
  // header: a file damaged on the disk would otherwise play as noise.
  static std::uint64_t sumOf(const unsigned char* bytes, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
      hash ^= bytes[i];
      hash *= 1099511628211ull;
    }
    return hash;
  }

  // Whether the file holds `frames` samples whole, as they were written.
  static bool holds(const MappedFile& mapped, std::size_t frames) {
    if (mapped.size() != kHeader + frames * sizeof(short) || std::memcmp(mapped.data(), kMagic, sizeof kMagic) != 0) {
      return false;
    }
    std::uint64_t kept = 0, sum = 0;
    std::memcpy(&kept, mapped.data() + sizeof kMagic, sizeof kept);
    std::memcpy(&sum, mapped.data() + sizeof kMagic + sizeof kept, sizeof sum);
    return kept == frames && sum == sumOf(mapped.data() + kHeader, frames * sizeof(short));
  }
  static bool holds(const std::filesystem::path& file, std::size_t frames) { return holds(MappedFile(file), frames); }

  static bool read(const std::filesystem::path& file, std::vector<short>& samples) {
    const MappedFile mapped(file);
    if (!holds(mapped, samples.size())) return false;
    std::memcpy(samples.data(), mapped.data() + kHeader, samples.size() * sizeof(short));
    return true;
  }

  // The clip's `frames` samples left in the file, which holds them whole.
  static void leaveIn(const std::filesystem::path& file, std::size_t frames, AudioClip& clip) {
    clip.unmadeFrames = frames;
    std::vector<short>().swap(clip.samples);
    clip.file = file;
    clip.fileHeader = kHeader;
  }

  // Written beside and renamed into place, so no reader sees half a file;
  // false if it could not be kept.
  static bool write(const std::filesystem::path& file, const std::vector<short>& samples) {
    const std::uint64_t frames = samples.size();
    const std::string_view bytes(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(short));
    const std::uint64_t sum = sumOf(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string error;
    if (SafeFile::replace(file,
                          {std::string_view(kMagic, sizeof kMagic),
                           std::string_view(reinterpret_cast<const char*>(&frames), sizeof frames),
                           std::string_view(reinterpret_cast<const char*>(&sum), sizeof sum), bytes},
                          error)) {
      return true;
    }
    static std::once_flag said;
    std::call_once(said, [&] {
      Log::line("Audio: could not keep rendered music in {}: {}", file.parent_path().string(), error);
    });
    return false;
  }

 private:
  static constexpr char kMagic[8] = {'S', 'D', 'T', 'U', 'N', 'E', '2', '\0'};
  static constexpr std::size_t kHeader = sizeof kMagic + 2 * sizeof(std::uint64_t);  // frames, sum; the samples
  std::mutex mutex_;
  std::filesystem::path directory_;
};

std::atomic<bool> stopped{false};
}  // namespace

FluidRenderer::Session::Session() { Band::shared().keep(); }
FluidRenderer::Session::~Session() { Band::shared().letGo(); }

void FluidRenderer::stopRendering(bool stop) { stopped = stop; }

void FluidRenderer::keepRendersIn(std::filesystem::path directory) {
  Shelf::shared().setDirectory(std::move(directory));
}

const std::string& FluidRenderer::soundFont() {
  // Never destroyed, as the band: a render may outlast the process's statics.
  static const auto& found = *new std::string([] {
    for (const char* path : kSoundFonts) {
      std::error_code error;
      if (std::filesystem::exists(path, error)) return std::string(path);
    }
    return std::string();
  }());
  return found;
}

std::shared_ptr<AudioClip> FluidRenderer::render(const std::string& name, const std::vector<Channel>& channels,
                                                 const std::vector<Note>& notes, double seconds, bool loop,
                                                 int sampleRate, Keep keep) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = sampleRate;
  const auto frames = static_cast<std::size_t>(std::max(1L, std::lround(seconds * sampleRate)));
  if (soundFont().empty()) {
    static std::once_flag said;
    std::call_once(said, [] { Log::line("Audio: no General MIDI SoundFont installed; the music stays silent"); });
    clip->samples.assign(frames, 0);
    return clip;
  }

  const std::filesystem::path kept = Shelf::shared().file(channels, notes, seconds, loop, sampleRate);
  if (!kept.empty() && keep == Keep::OnShelf && Shelf::holds(kept, frames)) {
    Shelf::leaveIn(kept, frames, *clip);
    return clip;
  }
  clip->samples.assign(frames, 0);  // silence, until read back or played
  // On the shelf it was just found wanting: read back only when kept in memory.
  if (!kept.empty() && keep == Keep::InMemory && Shelf::read(kept, clip->samples)) return clip;

  Band& band = Band::shared();
  fluid_synth_t* synth = band.take(name, sampleRate);
  if (!synth) {
    band.give(nullptr);
    return clip;
  }
  const FluidSynthLibrary& fluid = *FluidSynthLibrary::get();  // opened by the band's take
  for (std::size_t c = 0; c < channels.size(); ++c) {
    const int ch = static_cast<int>(c);
    if (ch != 9) fluid.programChange(synth, ch, channels[c].program);
    fluid.controlChange(synth, ch, 7, channels[c].volume);
    fluid.controlChange(synth, ch, 91, channels[c].reverb);
    fluid.controlChange(synth, ch, 93, channels[c].chorus);
  }

  std::vector<Event> events;
  for (const Note& n : notes) {
    events.push_back({n.start, n.channel, n.key, std::clamp(n.velocity, 1, 127)});
    events.push_back({n.start + n.length, n.channel, n.key, 0});
  }
  // Offs before ons at the same moment, so a repeated note sounds again.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.at < b.at || (a.at == b.at && a.velocity == 0 && b.velocity != 0);
  });
  // The clips are mono: both sides mixed a block at a time, and a loop's
  // ring folded onto its start.
  const auto total = frames + static_cast<std::size_t>(loop ? kRingOn * sampleRate : 0);
  std::vector<float> mixed(frames, 0.0f);
  std::array<float, kBlock> left{}, right{};
  std::size_t next = 0;
  for (std::size_t at = 0; at < total && !stopped; at += kBlock) {
    while (next < events.size() && events[next].at * sampleRate < static_cast<double>(at + kBlock)) {
      const Event& e = events[next++];
      if (e.velocity) {
        fluid.noteOn(synth, e.channel, e.key, e.velocity);
      } else {
        fluid.noteOff(synth, e.channel, e.key);
      }
    }
    const int length = static_cast<int>(std::min<std::size_t>(kBlock, total - at));
    fluid.writeFloat(synth, length, left.data(), 0, 1, right.data(), 0, 1);
    for (int i = 0; i < length; ++i) mixed[(at + static_cast<std::size_t>(i)) % frames] += 0.5f * (left[i] + right[i]);
  }
  band.give(synth);

  if (!loop) {
    // A one-shot ends in silence, not cut off in its ring.
    const std::size_t fade = std::min<std::size_t>(frames, static_cast<std::size_t>(kEndFade * sampleRate));
    for (std::size_t i = 0; i < fade; ++i) mixed[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  float loudest = 0.0f;
  for (float x : mixed) loudest = std::max(loudest, std::abs(x));
  const float k = loudest > 0.0f ? kPeak / loudest : 0.0f;
  for (std::size_t i = 0; i < frames; ++i) clip->samples[i] = static_cast<short>(std::lround(mixed[i] * k * 32767.0f));
  if (!kept.empty() && !stopped && Shelf::write(kept, clip->samples) && keep == Keep::OnShelf) {
    Shelf::leaveIn(kept, frames, *clip);  // a stopped render is unfinished, and never kept
  }
  return clip;
}

}  // namespace platform
