// Builds WAV files in memory for the audio tests, so no sound binary is committed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

/// WAV format tags.
inline constexpr std::uint16_t kWavPcm = 1;
inline constexpr std::uint16_t kWavFloat = 3;

/// A RIFF/WAVE file with one "fmt " and one "data" chunk holding `data` as given.
std::string MakeWav(std::uint16_t formatTag, int bitsPerSample, int channels, int sampleRate,
                    std::string_view data);
/// A 16-bit PCM file of these interleaved samples.
std::string MakeWav16(int channels, int sampleRate, const std::vector<std::int16_t>& samples);
/// A 16-bit mono file of `frames` frames of silence.
std::string MakeSilence(int sampleRate, int frames);

}  // namespace engine::test
