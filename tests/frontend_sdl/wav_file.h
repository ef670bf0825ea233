/*
 * Writes the header and samples in one pass, which works because the sample count, and so each
 * size, is known beforehand.
 */
#pragma once
// Writes a short mono 16-bit WAV tone for sound tests.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace bv::test {

inline void write_wav(const std::filesystem::path& file, double seconds, int rate = 22050) {
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t data_bytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  // Bytes go out in host order, which matches WAV's little-endian fields on a little-endian
  // machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // Bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data header, then the
  // samples.
  u32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(data_bytes);
  // The phase step is per sample, so pitch scales with rate: about 175 Hz at 22050.
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
}

}  // namespace bv::test
