// Buffer arithmetic and the WAV file: "RIFF" size "WAVE", a 16-byte "fmt " chunk for PCM
// (format 1), then "data" with little-endian 16-bit samples.
#include "SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Sums sounds into float samples, shapes the mix and packs it into bytes. Samples may grow past 1
// while sounds add up, and ToWav cuts off whatever is still outside -1 to 1, so the mix has to be
// scaled or clipped first. Order matters: echoes or a removed offset change the peak that
// Normalise has set.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

}  // namespace

// Keeps at least one sample whatever the length: 0.5 s gives 22050, 0 s gives 1. The modulo in Add
// and the division in RemoveOffset rely on this.
SoundBuffer::SoundBuffer(double seconds, bool loop)
    : _samples(static_cast<std::size_t>(std::max(1.0, std::round(seconds * kSampleRate))), 0.0f),
      _loop(loop) {}

void SoundBuffer::Add(std::int64_t index, float value) {
    const std::int64_t n = Size();
    if (_loop) {
        // The remainder keeps the sign of the index: with 10 samples, -3 stays -3 and needs 10
        // added to become 7.
        index %= n;
        if (index < 0) {
            index += n;
        }
    } else if (index < 0 || index >= n) {
        return;
    }
    _samples[static_cast<std::size_t>(index)] += value;
}

void SoundBuffer::Echo(double delay, float feedback, int taps) {
    // Add changes the buffer during the loop, so the repeats read from a copy; otherwise echoes
    // would feed further echoes.
    const std::vector<float> dry = _samples;
    const auto step = static_cast<std::int64_t>(std::round(delay * kSampleRate));
    float gain = 1.0f;
    for (int t = 1; t <= taps; ++t) {
        gain *= feedback;
        for (std::int64_t i = 0; i < Size(); ++i) {
            Add(i + step * t, dry[static_cast<std::size_t>(i)] * gain);
        }
    }
}

void SoundBuffer::Normalise(float peak) {
    float loudest = 0;
    for (const float s : _samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    if (loudest <= 1e-9f) {
        return;
    }
    const float k = peak / loudest;
    for (float& s : _samples) {
        s *= k;
    }
}

void SoundBuffer::SoftClip(float drive) {
    // This divisor maps an input of 1 back to 1. It is 0 for a drive of 0, so drive must not be 0.
    const float norm = std::tanh(drive);
    for (float& s : _samples) {
        s = std::tanh(s * drive) / norm;
    }
}

void SoundBuffer::FadeEdges(double seconds) {
    // Stops at half the buffer so that the two fades do not overlap.
    const auto n =
        std::min<std::int64_t>(static_cast<std::int64_t>(seconds * kSampleRate), Size() / 2);
    for (std::int64_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        _samples[static_cast<std::size_t>(i)] *= k;
        _samples[static_cast<std::size_t>(Size() - 1 - i)] *= k;
    }
}

void SoundBuffer::RemoveOffset() {
    double sum = 0;
    for (const float s : _samples) {
        sum += s;
    }
    const auto mean = static_cast<float>(sum / static_cast<double>(_samples.size()));
    for (float& s : _samples) {
        s -= mean;
    }
}

std::vector<std::uint8_t> SoundBuffer::ToWav() const {
    const auto dataBytes = static_cast<std::uint32_t>(_samples.size() * 2u);
    std::vector<std::uint8_t> out;
    out.reserve(44u + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    PutU32(out, 36u + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, kSampleRate);
    PutU32(out, kSampleRate * 2u);
    PutU16(out, 2);   // bytes per frame
    PutU16(out, 16);  // bits per sample
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (const float s : _samples) {
        // Scaling by 32767 keeps both signs symmetrical: -1 becomes -32767, and the clamp prevents
        // overflow.
        const auto v =
            static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutU16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

}  // namespace assetgen
