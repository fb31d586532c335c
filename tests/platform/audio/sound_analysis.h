#pragma once
// Listening to mixed sound in tests: reading a recording, and measuring
// level, spectrum and pitch from the samples alone.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace sound_analysis {

// One channel at `rate` samples a second.
struct Signal {
  std::vector<float> samples;
  int rate = 48000;

  double seconds() const { return static_cast<double>(samples.size()) / rate; }
  std::size_t at(double t) const { return std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, t) * rate)); }
};

// The left and right channels of interleaved stereo, averaged.
inline Signal mono(const std::vector<float>& interleaved, int rate) {
  Signal s;
  s.rate = rate;
  for (std::size_t i = 0; i + 1 < interleaved.size(); i += 2)
    s.samples.push_back(0.5f * (interleaved[i] + interleaved[i + 1]));
  return s;
}

// A 16-bit stereo PCM WAV file as written by the game, to mono; empty if it is not one.
inline Signal readWav(const std::string& path, int* channels = nullptr, int* bits = nullptr) {
  std::ifstream f(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  Signal s;
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF") return s;
  auto u16 = [&b](std::size_t i) { return static_cast<int>(b[i] | (b[i + 1] << 8)); };
  auto u32 = [&b](std::size_t i) {
    return static_cast<std::uint32_t>(b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) |
                                      (static_cast<std::uint32_t>(b[i + 3]) << 24));
  };
  if (channels) *channels = u16(22);
  if (bits) *bits = u16(34);
  s.rate = static_cast<int>(u32(24));
  const std::size_t bytes = std::min<std::size_t>(u32(40), b.size() - 44);
  std::vector<float> interleaved;
  for (std::size_t i = 44; i + 1 < 44 + bytes; i += 2) {
    interleaved.push_back(static_cast<float>(static_cast<std::int16_t>(u16(i))) / 32768.0f);
  }
  return mono(interleaved, s.rate);
}

inline double rms(const Signal& s, double from, double to) {
  const std::size_t a = s.at(from), b = s.at(to);
  double sum = 0.0;
  for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(s.samples[i]) * s.samples[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

// Magnitudes of a Hann-windowed FFT of 2^k samples from `from` seconds; bin i is i * rate / n Hz.
inline std::vector<double> spectrum(const Signal& s, double from, std::size_t n = 8192) {
  std::vector<std::complex<double>> x(n);
  const std::size_t start = s.at(from);
  for (std::size_t i = 0; i < n && start + i < s.samples.size(); ++i) {
    const double hann =
        0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1));
    x[i] = hann * s.samples[start + i];
  }
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1.0;
      for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
        const auto even = x[i + k], odd = x[i + k + len / 2] * wk;
        x[i + k] = even + odd;
        x[i + k + len / 2] = even - odd;
      }
    }
  }
  std::vector<double> mags(n / 2);
  for (std::size_t i = 0; i < n / 2; ++i) mags[i] = std::abs(x[i]) / static_cast<double>(n);
  return mags;
}

// Root of the summed power of the bins between two frequencies.
inline double band(const std::vector<double>& mags, int rate, double loHz, double hiHz) {
  const double binHz = static_cast<double>(rate) / (2.0 * static_cast<double>(mags.size()));
  double power = 0.0;
  for (std::size_t i = 0; i < mags.size(); ++i) {
    const double hz = static_cast<double>(i) * binHz;
    if (hz >= loHz && hz <= hiHz) power += mags[i] * mags[i];
  }
  return std::sqrt(power);
}

// The band's level over the whole band's neighbours: > 1 means a peak stands out there.
inline double prominence(const std::vector<double>& mags, int rate, double hz, double width = 6.0) {
  const double peak = band(mags, rate, hz - width, hz + width);
  const double around =
      band(mags, rate, hz - 8.0 * width, hz - 2.0 * width) + band(mags, rate, hz + 2.0 * width, hz + 8.0 * width);
  return peak / std::max(around, 1e-12);
}

// The fundamental between loHz and hiHz by autocorrelation over `length`
// seconds from `from` (decimated to 12 kHz): the shortest period that
// repeats nearly as well as the best one; 0 when nothing repeats.
inline double fundamental(const Signal& s, double from, double length, double loHz, double hiHz) {
  constexpr int kStep = 4;
  std::vector<double> x;
  for (std::size_t i = s.at(from); i + kStep <= s.at(from + length); i += kStep) {
    double sum = 0.0;
    for (int k = 0; k < kStep; ++k) sum += s.samples[i + static_cast<std::size_t>(k)];
    x.push_back(sum / kStep);
  }
  const double rate = static_cast<double>(s.rate) / kStep;
  const auto shortest = static_cast<std::size_t>(rate / hiHz), longest = static_cast<std::size_t>(rate / loHz);
  if (x.size() < 2 * longest) return 0.0;
  std::vector<double> r(longest + 2, 0.0);
  const std::size_t n = x.size() - longest - 1;
  double energy = 0.0;
  for (std::size_t i = 0; i < n; ++i) energy += x[i] * x[i];
  if (energy <= 0.0) return 0.0;
  double best = 0.0;
  for (std::size_t lag = shortest; lag <= longest + 1; ++lag) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += x[i] * x[i + lag];
    r[lag] = sum / energy;
    best = std::max(best, r[lag]);
  }
  if (best < 0.3) return 0.0;
  for (std::size_t lag = shortest + 1; lag <= longest; ++lag) {
    if (r[lag] >= 0.85 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      // Parabolic interpolation between the neighbouring lags.
      const double d = 0.5 * (r[lag - 1] - r[lag + 1]) / (r[lag - 1] - 2.0 * r[lag] + r[lag + 1] - 1e-12);
      return rate / (static_cast<double>(lag) + d);
    }
  }
  return 0.0;
}

}  // namespace sound_analysis
