// Decoding sounds: WAV files written here with known samples, a small Ogg Vorbis fixture, files
// that are not sound, and clips from the loader decoding once.
#include "engine/audio/AudioDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "WavFile.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TempAssetRoot.h"

namespace engine {
namespace {

using test::MakeWav;
using test::MakeWav16;

// The span only points into the string, so the string must outlive it. A temporary passed directly
// in a Decode call is fine, as it lives until the whole expression ends.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A failure is reported with EXPECT because gtest's ASSERT macros cannot be used in a function
// that returns a value. The result may therefore be null, and callers assert on it before they
// read it.
std::shared_ptr<const PcmBuffer> MustDecode(const std::string& file, AudioFormat format) {
    std::string error;
    auto pcm = AudioDecoder::Decode(Bytes(file), format, error);
    EXPECT_NE(pcm, nullptr) << error;
    return pcm;
}

TEST(AudioDecoderTest, SixteenBitWavKeepsEverySample) {
    // The list holds both ends of the 16-bit range and small values of each sign, so a gain, an
    // offset or a sign error would show. Eight samples in two channels make four frames.
    const std::vector<std::int16_t> samples{0, 1000, -1000, 32767, -32768, 7, -7, 12345};
    auto pcm = MustDecode(MakeWav16(2, 8000, samples), AudioFormat::Wav);
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(pcm->sampleRate, 8000);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->FrameCount(), 4);
    EXPECT_EQ(pcm->samples, samples);
}

TEST(AudioDecoderTest, AWavWithNoWholeSampleIsAnEmptySound) {
    struct Case {
        const char* name;
        std::string file;
    };
    // Such files are valid but silent: they give a buffer with zero frames, not null. The cut one
    // has 2 bytes where a 32-bit sample needs 4, so nothing whole is left.
    const Case cases[] = {
        {"16-bit, no samples", MakeWav16(1, 8000, {})},
        {"32-bit, no samples", MakeWav(test::kWavPcm, 32, 1, 8000, "")},
        {"32-bit, cut inside its first sample", MakeWav(test::kWavPcm, 32, 1, 8000, "\x04\x01")},
        {"float, no samples", MakeWav(test::kWavFloat, 32, 2, 48000, "")},
    };
    for (const Case& c : cases) {
        // Names the case in a failure reported from inside MustDecode, where the line alone would
        // be the same for every case.
        SCOPED_TRACE(c.name);
        auto pcm = MustDecode(c.file, AudioFormat::Wav);
        ASSERT_NE(pcm, nullptr);
        EXPECT_EQ(pcm->FrameCount(), 0);
    }
}

TEST(AudioDecoderTest, OtherWavSampleKindsBecomeSixteenBit) {
    // 8-bit WAV is unsigned with 128 as silence; SDL's scaling may differ by one step.
    auto eight = MustDecode(MakeWav(test::kWavPcm, 8, 1, 11025, std::string("\x80\xFF\x00\x40", 4)),
                            AudioFormat::Wav);
    ASSERT_NE(eight, nullptr);
    // Each value is (byte - 128) * 256: 0xFF gives 127 * 256 = 32512, 0x00 gives -32768 and 0x40
    // gives -64 * 256 = -16384.
    const std::int16_t expected[] = {0, 32512, -32768, -16384};
    // This has to stop the test on a mismatch, since the loop below indexes four samples.
    ASSERT_EQ(eight->samples.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(eight->samples[i], expected[i], 1) << "sample " << i;
    }
    EXPECT_EQ(eight->sampleRate, 11025);

    // The last value is full scale: 1.0 * 32768 does not fit in 16 bits, so it must stop at 32767
    // and not wrap round to a negative sample.
    const float floats[] = {0.0f, 0.5f, -0.5f, 1.0f};
    auto wide =
        MustDecode(MakeWav(test::kWavFloat, 32, 1, 48000,
                           std::string(reinterpret_cast<const char*>(floats), sizeof(floats))),
                   AudioFormat::Wav);
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(wide->samples.size(), 4u);
    EXPECT_EQ(wide->samples[0], 0);
    EXPECT_NEAR(wide->samples[1], 16384, 2);
    EXPECT_NEAR(wide->samples[2], -16384, 2);
    EXPECT_NEAR(wide->samples[3], 32767, 1);
}

TEST(AudioDecoderTest, LengthComesFromTheFramesAndTheRate) {
    // 4000 frames at 8000 per second last 0.5 s.
    auto pcm = MustDecode(test::MakeSilence(8000, 4000), AudioFormat::Wav);
    ASSERT_NE(pcm, nullptr);
    EXPECT_DOUBLE_EQ(pcm->Seconds(), 0.5);
}

// One input that must be refused; the fragment is text the error message has to contain.
struct BadFileCase {
    const char* name;
    std::string bytes;
    AudioFormat format;
    const char* fragment;
};

TEST(AudioDecoderTest, FilesThatAreNotSoundAreRefused) {
    const std::string good = MakeWav16(1, 8000, {1, 2, 3, 4});
    // Eight bytes of samples are present here and in the next file, so the zero in the header is
    // the only thing wrong with each.
    const std::string noChannels = MakeWav(test::kWavPcm, 16, 0, 8000, std::string(8, '\0'));
    const std::string noRate = MakeWav(test::kWavPcm, 16, 1, 0, std::string(8, '\0'));
    // The 12 bytes of "header only" end before the first chunk. The junk Ogg starts with the real
    // "OggS" mark, so a check of the first bytes alone would let it through. The last case is a
    // good WAV given the wrong format, which must be refused and not detected as WAV.
    const BadFileCase cases[] = {
        {"empty", "", AudioFormat::Wav, "WAV:"},
        {"header only", good.substr(0, 12), AudioFormat::Wav, "WAV:"},
        {"not RIFF", "hello, this is text and not a sound at all", AudioFormat::Wav, "WAV:"},
        {"no channels", noChannels, AudioFormat::Wav, "WAV:"},
        {"no rate", noRate, AudioFormat::Wav, "WAV:"},
        {"empty ogg", "", AudioFormat::Ogg, "Ogg:"},
        {"junk ogg", std::string("OggS") + std::string(200, '\x11'), AudioFormat::Ogg,
         "Ogg: not a decodable"},
        {"wav as ogg", good, AudioFormat::Ogg, "Ogg:"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AudioDecoder::Decode(Bytes(c.bytes), c.format, error), nullptr) << c.name;
        // The prefix tells which decoder refused the file, and the case fails if the message was
        // left empty.
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << " gave: " << error;
    }
}

TEST(AudioDecoderTest, AWavCutShortKeepsOnlyWholeFrames) {
    // Three stereo frames take 12 bytes. After the cut 10 remain, two whole frames and a lone left
    // sample, while the header still claims 12.
    std::string file = MakeWav16(2, 8000, {1, 2, 3, 4, 5, 6});
    file.resize(file.size() - 2);  // the last frame loses its right sample
    std::string error;
    auto pcm = AudioDecoder::Decode(Bytes(file), AudioFormat::Wav, error);
    if (pcm == nullptr) {
        EXPECT_NE(error.find("WAV:"), std::string::npos) << error;  // refusing is sound too
        return;
    }
    // An odd count would mean a frame without its right sample, which would put the channels out
    // of step for a reader that takes samples in pairs.
    EXPECT_EQ(pcm->samples.size() % 2, 0u);
    EXPECT_LE(pcm->FrameCount(), 3);
}

// A chunk size is a claim, not a fact: a small file claiming gigabytes must be bounded by
// what it holds before anything is allocated from the claim.
TEST(AudioDecoderTest, ChunkSizesAreBoundedByTheFile) {
    // 3500 samples of 2 bytes make 7000 bytes of real sound, which is what the false sizes below
    // are held against.
    const std::string good = MakeWav16(1, 8000, std::vector<std::int16_t>(3500, 7));
    // Takes the file by value, so the good one stays unchanged for the next case. It writes the
    // length low byte first, as RIFF stores its numbers.
    const auto withLength = [](std::string file, std::size_t at, std::uint32_t length) {
        for (int i = 0; i < 4; ++i) {
            file[at + static_cast<std::size_t>(i)] = static_cast<char>(length >> (8 * i));
        }
        return file;
    };
    // In a plain WAV the RIFF size is at byte 4, the length of "fmt " at 16, its body from 20 to
    // 35 and the length of "data" at 40, with the samples from 44. The patches rely on MakeWav16
    // writing that layout.
    constexpr std::size_t kFmtLength = 16;
    constexpr std::size_t kDataLength = 40;
    constexpr std::uint32_t kHuge = 0xFFFFFFF0u;

    std::string error;
    // A data length beyond the end of the file is cut to what is there, so all 3500 frames still
    // come out.
    const auto data =
        AudioDecoder::Decode(Bytes(withLength(good, kDataLength, kHuge)), AudioFormat::Wav, error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->FrameCount(), 3500);

    // Byte 4 holds the size of the whole RIFF body. A false value there does not stop the decode
    // either.
    const auto riff =
        AudioDecoder::Decode(Bytes(withLength(good, 4, kHuge)), AudioFormat::Wav, error);
    ASSERT_NE(riff, nullptr) << error;
    EXPECT_EQ(riff->FrameCount(), 3500);

    // Here the claim is fatal, unlike the two above: the samples come after the format chunk, so
    // with a false length there is no telling where they start. The message quotes the claim,
    // 0xFFFFFFF0 in decimal.
    EXPECT_EQ(
        AudioDecoder::Decode(Bytes(withLength(good, kFmtLength, kHuge)), AudioFormat::Wav, error),
        nullptr);
    EXPECT_NE(error.find("\"fmt \" claims 4294967280 bytes"), std::string::npos) << error;

    // Byte 20 is the low byte of the format tag, the first field of the format chunk, so one byte
    // turns plain PCM into another format. The decoder refuses it by its tag.
    std::string adpcm = good;
    adpcm[20] = 2;  // Microsoft ADPCM sizes its output from the header's block fields
    EXPECT_EQ(AudioDecoder::Decode(Bytes(adpcm), AudioFormat::Wav, error), nullptr);
    EXPECT_NE(error.find("sample format 2"), std::string::npos) << error;
}

// tone.ogg: a 441 Hz sine at half of full scale, 5512 frames of mono at 22050 Hz, encoded with
// `oggenc -q 2 --discard-comments` from a WAV written by a few lines of Python.
const std::filesystem::path kSoundFixtures =
    std::filesystem::path(MB_TEST_FIXTURES_DIR) / "engine/audio/fixtures";

// Headless runs read a sound's length from its header; it must be the length a decode gives,
// or the sounds (and the game waiting on them) would end on other frames than with sound.
void ExpectLengthAsDecoded(std::span<const std::uint8_t> bytes, const std::string& name) {
    std::string error;
    auto decoded = AudioDecoder::Decode(bytes, AudioFormat::Wav, error);
    auto length = AudioDecoder::ReadLength(bytes, AudioFormat::Wav);
    ASSERT_NE(decoded, nullptr) << name << ": " << error;
    ASSERT_NE(length, nullptr) << name;
    // Shows that the length really came without decoding; a full decode would pass the comparisons
    // below as well.
    EXPECT_FALSE(length->HasSamples()) << name;
    EXPECT_EQ(length->FrameCount(), decoded->FrameCount()) << name;
    EXPECT_EQ(length->sampleRate, decoded->sampleRate) << name;
    EXPECT_EQ(length->channels, decoded->channels) << name;
}

TEST(AudioDecoderTest, AWavsLengthFromItsHeaderIsTheDecodedLength) {
    // The header claims 12 bytes of samples and 10 are left, so trusting the header would count a
    // frame that the decoder drops.
    std::string cut = MakeWav16(2, 8000, {1, 2, 3, 4, 5, 6});
    cut.resize(cut.size() - 2);
    // A "LIST" chunk of odd size (padded) between the format and the samples.
    std::string listed = MakeWav16(1, 22050, {9, 8, 7, 6, 5});
    // The new chunk goes in front of the "data" mark, so a reader that expects the samples at a
    // fixed offset would go wrong.
    const std::size_t data = listed.find("data");
    // The chunk is 4 bytes of name, 4 of length, 3 of content and 1 of padding, 12 in all. The
    // literal is split because a hex escape takes every hex digit after it, and "abc" would be
    // read as part of the last one. The explicit count keeps the zero bytes.
    listed.insert(data, std::string("LIST\x03\x00\x00\x00"
                                    "abc\0",
                                    12));
    // The RIFF size counts everything after its own first 8 bytes, so it has to be written again
    // once the file has grown.
    const auto riffSize = static_cast<std::uint32_t>(listed.size() - 8);
    for (int i = 0; i < 4; ++i) {
        listed[4 + static_cast<std::size_t>(i)] = static_cast<char>((riffSize >> (8 * i)) & 0xFF);
    }
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"16-bit stereo", MakeWav16(2, 44100, {1, 2, 3, 4, 5, 6, 7, 8})},
        {"8-bit mono", MakeWav(test::kWavPcm, 8, 1, 11025, std::string("\x80\xFF\x00\x40\x01", 5))},
        {"float mono", MakeWav(test::kWavFloat, 32, 1, 48000, std::string(12, '\0'))},
        {"silence", test::MakeSilence(8000, 4000)},
        {"cut short", cut},
        {"odd chunk before the samples", listed},
    };
    for (const auto& c : cases) {
        ExpectLengthAsDecoded(Bytes(c.bytes), c.name);
    }
    // Every sound the game ships.
    Resources shipped({MB_BUILD_ASSETS_DIR});
    int sounds = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(MB_BUILD_ASSETS_DIR) / "Sound")) {
        // The comparison below reads WAV only; for Ogg, ReadLength gives null.
        if (entry.path().extension() != ".wav") {
            continue;
        }
        // The loader takes paths relative to the asset root, with forward slashes and no
        // extension: Sound/a/b.wav becomes "Sound/a/b".
        const std::string path =
            (entry.path().lexically_relative(MB_BUILD_ASSETS_DIR).parent_path() /
             entry.path().stem())
                .generic_string();
        auto clip = shipped.LoadAudioClip(path);
        ASSERT_NE(clip, nullptr) << path;
        ExpectLengthAsDecoded(clip->Bytes(), path);
        ++sounds;
    }
    // Without this the test would pass having compared nothing if the folder held no WAV files.
    EXPECT_GT(sounds, 0) << "no sounds under " << MB_BUILD_ASSETS_DIR;
}

TEST(AudioDecoderTest, AHeaderThatCannotTellLeavesTheLengthToTheDecoder) {
    // Format tag 2 with 4 bits a sample: the byte count does not give the frames directly, as it
    // does for plain PCM.
    const std::string adpcm = MakeWav(2, 4, 1, 8000, std::string(64, '\0'));
    // The first 36 bytes end just before the "data" chunk, so the format is known but the amount
    // of sound is not.
    const std::string noData = MakeWav16(1, 8000, {1, 2}).substr(0, 36);
    const std::string noChannels = MakeWav(test::kWavPcm, 16, 0, 8000, std::string(8, '\0'));
    for (const std::string& bytes : {adpcm, noData, noChannels, std::string("RIFF")}) {
        // Null here means that the length is not known, which differs from a buffer with zero
        // frames.
        EXPECT_EQ(AudioDecoder::ReadLength(Bytes(bytes), AudioFormat::Wav), nullptr);
    }
    std::ifstream ogg(kSoundFixtures / "Sound/tone.ogg", std::ios::binary);
    const std::string oggBytes((std::istreambuf_iterator<char>(ogg)), {});
    EXPECT_EQ(AudioDecoder::ReadLength(Bytes(oggBytes), AudioFormat::Ogg), nullptr);
}

TEST(AudioClipDecodeTest, ALengthOnlyLoaderGivesLengthsAndNoSamples) {
    engine::testing::TempAssetRoot root;
    root.Write("Sound/beep.wav", test::MakeSilence(16000, 8000));
    Resources resources({root.Path()});
    // Set before the clip is loaded. The clip still has a buffer, but one with a shape and no
    // samples: 8000 frames at 16000 per second give 0.5 s.
    resources.SetSizesOnly(true);
    auto clip = resources.LoadAudioClip("Sound/beep");
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->Pcm(), nullptr);
    EXPECT_FALSE(clip->Pcm()->HasSamples());
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Channels(), 1);
}

TEST(AudioClipDecodeTest, ADecodeAheadGivesTheSameSound) {
    engine::testing::TempAssetRoot root;
    root.Write("Sound/beep.wav", MakeWav16(1, 8000, {5, -5, 6, -6}));
    Resources resources({root.Path()});
    // Only the moment of decoding may change with this setting; the samples must match the ones
    // written above.
    resources.SetDecodeSoundsAhead(true);
    auto clip = resources.LoadAudioClip("Sound/beep");
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->Pcm(), nullptr);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(clip->Pcm()->samples, (std::vector<std::int16_t>{5, -5, 6, -6}));
}

TEST(AudioDecoderTest, OggVorbisDecodesToTheEncodedTone) {
    Resources resources({kSoundFixtures});
    auto clip = resources.LoadAudioClip("Sound/tone");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->Format(), AudioFormat::Ogg);
    auto pcm = clip->Pcm();
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(pcm->sampleRate, 22050);
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_EQ(pcm->FrameCount(), 5512);
    // 5512 / 22050 is 0.24998 s, so the tolerance allows for the tone not being an exact quarter
    // of a second.
    EXPECT_NEAR(clip->Length(), 0.25f, 1e-4);

    // Lossy, so compare the shape: strong correlation with the sine that went in.
    double dot = 0;
    // The three sums give the correlation, dot / sqrt(energy * reference), and the loudness ratio,
    // sqrt(energy / reference).
    double energy = 0;
    double reference = 0;
    for (std::int64_t i = 0; i < pcm->FrameCount(); ++i) {
        const double want =
            0.5 * 32767 * std::sin(2 * std::numbers::pi * 441 * static_cast<double>(i) / 22050);
        const double got = pcm->samples[static_cast<std::size_t>(i)];
        dot += want * got;
        energy += got * got;
        reference += want * want;
    }
    // The correlation ignores loudness but not timing. One cycle is 22050 / 441 = 50 frames, so a
    // shift of two frames is 14.4 degrees and gives about 0.969, which fails, while one frame
    // gives 0.992 and passes.
    EXPECT_GT(dot / std::sqrt(energy * reference), 0.98);
    // Checks the loudness that the correlation leaves out: the level must be within a tenth of the
    // original's.
    EXPECT_NEAR(std::sqrt(energy / reference), 1.0, 0.1);
}

TEST(AudioClipDecodeTest, AClipDecodesOnceAndKnowsItsShape) {
    engine::testing::TempAssetRoot root;
    root.Write("Sound/beep.wav", test::MakeSilence(16000, 8000));
    Resources resources({root.Path()});
    auto clip = resources.LoadAudioClip("Sound/beep");
    ASSERT_NE(clip, nullptr);
    auto first = clip->Pcm();
    // Compares pointers, not contents: the second call must hand out the same buffer.
    EXPECT_EQ(clip->Pcm(), first);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Frequency(), 16000);
    EXPECT_EQ(clip->Channels(), 1);
}

TEST(AudioClipDecodeTest, AClipThatDoesNotDecodeSaysSoOnce) {
    engine::testing::TempAssetRoot root;
    // Starts like a WAV file (so the loader takes it) but holds no format chunk.
    root.Write("Sound/broken.wav", std::string("RIFF\x04\x00\x00\x00WAVEjunkjunkjunk", 24));
    Resources resources({root.Path()});
    auto clip = resources.LoadAudioClip("Sound/broken");
    ASSERT_NE(clip, nullptr);
    // Capture starts after the load, so the single line counted below comes from the decode and
    // not from the loader.
    ScopedLogCapture log;
    EXPECT_EQ(clip->Pcm(), nullptr);
    EXPECT_EQ(clip->Pcm(), nullptr);
    // Length and Frequency need the decoded sound too, so a clip that forgot its failure would try
    // again and log more than one line. Both fall back to zero.
    EXPECT_FLOAT_EQ(clip->Length(), 0.0f);
    EXPECT_EQ(clip->Frequency(), 0);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_TRUE(log.Contains("Sound/broken")) << log.Text();
    EXPECT_TRUE(log.Contains("broken.wav")) << log.Text();
}

}  // namespace
}  // namespace engine
