#include "platform/audio/FluidRenderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

using platform::AudioClip;
using platform::FluidRenderer;

namespace {

constexpr int kRate = 48000;

// A bar of a lead over a bass, ringing on into its start as a loop.
std::shared_ptr<AudioClip> tune(int lead, double seconds = 1.0,
                                FluidRenderer::Keep keep = FluidRenderer::Keep::InMemory) {
  const std::vector<FluidRenderer::Channel> channels{{lead, 110, 60, 0}, {33, 100, 20, 0}};
  std::vector<FluidRenderer::Note> notes;
  for (int i = 0; i < 4; ++i) {
    notes.push_back({0.25 * i, 0.2, 0, 67 + 2 * i, 100});
    notes.push_back({0.25 * i, 0.25, 1, 43, 90});
  }
  return FluidRenderer::render("test-tune", channels, notes, seconds, true, kRate, keep);
}

bool audible(const AudioClip& clip) {
  for (short s : clip.samples) {
    if (s > 1000 || s < -1000) return true;
  }
  return false;
}

class FluidRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FluidRenderer::soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  }
  void TearDown() override {
    FluidRenderer::stopRendering(false);
    FluidRenderer::keepRendersIn({});
  }
};

// Tunes kept on disk by one run are read back by the next.
class KeptRenders : public FluidRendererTest {
 protected:
  void SetUp() override {
    FluidRendererTest::SetUp();
    // Tests run side by side: each process keeps its own shelf.
    shelf = std::filesystem::path(testing::TempDir()) / ("kept-renders-" + std::to_string(::getpid()));
    std::filesystem::remove_all(shelf);
    FluidRenderer::keepRendersIn(shelf);
  }
  void TearDown() override {
    FluidRendererTest::TearDown();
    std::filesystem::remove_all(shelf);
  }
  std::vector<std::filesystem::path> files() const {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(shelf, error)) found.push_back(entry.path());
    return found;
  }
  // The file's samples replaced by `samples`, its checksum by `sum`.
  static void rewrite(const std::filesystem::path& file, const std::vector<short>& samples, std::uint64_t sum) {
    std::fstream patch(file, std::ios::in | std::ios::out | std::ios::binary);
    patch.seekp(16);
    patch.write(reinterpret_cast<const char*>(&sum), sizeof sum);
    patch.write(reinterpret_cast<const char*>(samples.data()),
                static_cast<std::streamsize>(samples.size() * sizeof(short)));
  }
  static std::uint64_t sumOf(const std::vector<short>& samples) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
    for (std::size_t i = 0; i < samples.size() * sizeof(short); ++i) {
      hash ^= bytes[i];
      hash *= 1099511628211ull;
    }
    return hash;
  }
  std::filesystem::path shelf;
};

TEST_F(KeptRenders, ARenderIsKeptAndReadBackAsItWas) {
  const auto played = tune(0);
  ASSERT_EQ(files().size(), 1u);
  const auto file = files().front();
  EXPECT_EQ(tune(0)->samples, played->samples);
  // Read back, not played again: what the file says (with its checksum
  // made to match) is what comes back.
  std::vector<short> marked = played->samples;
  marked[0] = 1234;
  marked[1] = -1234;
  rewrite(file, marked, sumOf(marked));
  const auto read = tune(0);
  EXPECT_EQ(read->samples[0], 1234);
  EXPECT_EQ(read->samples[1], -1234);
  // Another tune, or the same at another length, is a file of its own.
  tune(56);
  tune(0, 2.0);
  EXPECT_EQ(files().size(), 3u);
}

// Right header and size, wrong samples: noise, unless the checksum catches it.
TEST_F(KeptRenders, SamplesThatDoNotMatchTheirChecksumArePlayedAgainAndMended) {
  const auto played = tune(0);
  ASSERT_EQ(files().size(), 1u);
  const auto file = files().front();
  std::vector<short> noise = played->samples;
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<short>(i * 7919);
  rewrite(file, noise, sumOf(played->samples));
  EXPECT_EQ(tune(0)->samples, played->samples);
  EXPECT_EQ(tune(0, 1.0, FluidRenderer::Keep::OnShelf)->read(0, noise.size()), played->samples) << "mended";
}

TEST_F(KeptRenders, AFileCutShortIsPlayedAgainAndMended) {
  const auto played = tune(0);
  ASSERT_EQ(files().size(), 1u);
  const auto file = files().front();
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  EXPECT_EQ(tune(0)->samples, played->samples);
  EXPECT_EQ(std::filesystem::file_size(file), 24 + played->samples.size() * sizeof(short));
}

// A tune wanted on the shelf stays in its file, played or read back, and
// reads as the render in memory does; without a shelf it is in memory.
TEST_F(KeptRenders, ATuneLeftOnTheShelfReadsAsInMemory) {
  const auto inMemory = tune(0);
  for (int run = 0; run < 2; ++run) {  // rendered, then found on the shelf
    std::filesystem::remove_all(shelf);
    if (run == 1) tune(0);
    const auto kept = tune(0, 1.0, FluidRenderer::Keep::OnShelf);
    ASSERT_TRUE(kept->onDisk()) << run;
    EXPECT_TRUE(kept->samples.empty());
    EXPECT_EQ(kept->frames(), inMemory->samples.size());
    EXPECT_FLOAT_EQ(kept->length(), inMemory->length());
    EXPECT_EQ(kept->read(0, kept->frames()), inMemory->samples);
    EXPECT_EQ(kept->read(100, 3), std::vector<short>(inMemory->samples.begin() + 100, inMemory->samples.begin() + 103));
    EXPECT_TRUE(kept->read(kept->frames(), 10).empty());
  }
  // A file gone while the tune plays reads as silence, of the length asked.
  const auto kept = tune(0, 1.0, FluidRenderer::Keep::OnShelf);
  std::filesystem::remove_all(shelf);
  EXPECT_EQ(kept->read(0, 50), std::vector<short>(50, 0));
  FluidRenderer::keepRendersIn({});
  EXPECT_FALSE(tune(0, 1.0, FluidRenderer::Keep::OnShelf)->onDisk()) << "no shelf: in memory";
}

TEST_F(KeptRenders, AStoppedRenderIsNotKept) {
  FluidRenderer::stopRendering(true);
  tune(0);
  EXPECT_TRUE(files().empty());
}

// The renders share one synth: what one leaves ringing, or the instruments
// it chose, must not carry into the next.
TEST_F(FluidRendererTest, RendersOneAfterAnotherSoundAsEachAlone) {
  const auto alone = tune(0);
  ASSERT_TRUE(audible(*alone));
  std::shared_ptr<AudioClip> again;
  {
    const FluidRenderer::Session session;
    const auto other = tune(56, 2.0);
    EXPECT_NE(other->samples, alone->samples);
    again = tune(0);
  }
  EXPECT_EQ(again->samples, alone->samples);
  EXPECT_EQ(tune(0)->samples, alone->samples);
}

TEST_F(FluidRendererTest, RendersAskedForSideBySideTakeTurnsAndMatch) {
  const auto alone = tune(0);
  std::vector<std::shared_ptr<AudioClip>> rendered(4);
  std::vector<std::thread> renders;
  for (auto& clip : rendered) renders.emplace_back([&clip] { clip = tune(0); });
  for (auto& r : renders) r.join();
  for (const auto& clip : rendered) EXPECT_EQ(clip->samples, alone->samples);
}

TEST_F(FluidRendererTest, StoppedRenderEndsAtOnceKeepingTheLength) {
  FluidRenderer::stopRendering(true);
  const auto stopped = tune(0, 4.0);
  EXPECT_EQ(stopped->samples.size(), static_cast<std::size_t>(4 * kRate));
  EXPECT_FALSE(audible(*stopped));
  FluidRenderer::stopRendering(false);
  EXPECT_TRUE(audible(*tune(0)));
}

}  // namespace
