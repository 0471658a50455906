// Encoding and checking of the save-file container.
#include "game/player/SaveFileContainer.h"

#include <chrono>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/text/Utf.h"

namespace {

// Packs a text into the container's bytes and takes it out again. Encode converts the text to
// UTF-16LE, sums those bytes, scrambles them with a key made from the sum and puts the header in
// front. Decode reads the stored sum, unscrambles with it and accepts the result only if it adds
// up to the same sum. The sum must therefore be taken before scrambling and after unscrambling.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Starts at the highest byte and shifts the others in below it: C4 01 followed by six zero bytes
// gives 452. The caller must pass at least 8 bytes.
std::int64_t GetInt64(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | bytes[static_cast<std::size_t>(i)];
    }
    return static_cast<std::int64_t>(value);
}

// The key of a checksum: its decimal digits as UTF-16LE, at most 19 digits of 2 bytes.
struct Key {
    // The largest magnitude, 2^63, has 19 digits and fills 38 bytes, so 40 are enough.
    std::uint8_t bytes[40];
    std::size_t size = 0;
};

Key KeyOf(std::int64_t checksum) {
    char digits[24];
    std::size_t count = 0;
    // Checksums are sums of bytes, never negative; a negative one is treated by its magnitude
    // so that no input can make the key empty.
    std::uint64_t rest = checksum < 0 ? 0 - static_cast<std::uint64_t>(checksum)
                                      : static_cast<std::uint64_t>(checksum);
    // The digits come out lowest first and are reversed below: 452 yields 2, 5, 4 and the key 34
    // 00 35 00 32 00. Testing at the end gives 0 one digit, so Scramble has a key byte to read.
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    Key key;
    for (std::size_t i = 0; i < count; ++i) {
        key.bytes[key.size++] = static_cast<std::uint8_t>(digits[count - 1 - i]);
        key.bytes[key.size++] = 0;
    }
    return key;
}

// Seeded once, on the first call, and kept for the rest of the run.
engine::Random& FillerRandom() {
    static engine::Random random(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
}

}  // namespace

std::int64_t SaveFileContainer::Checksum(std::span<const std::uint8_t> bytes) {
    std::uint64_t sum = 0;
    for (const std::uint8_t byte : bytes) {
        sum += byte;
    }
    return static_cast<std::int64_t>(sum);
}

// The key repeats along the bytes. For "A" the payload is 41 00 and the sum 65, so the key starts
// with 36 00 and the result is 77 00; a second pass gives 41 00 back.
void SaveFileContainer::Scramble(std::span<std::uint8_t> bytes, std::int64_t checksum) {
    const Key key = KeyOf(checksum);
    std::size_t k = 0;
    for (std::uint8_t& byte : bytes) {
        byte ^= key.bytes[k];
        if (++k == key.size) {
            k = 0;
        }
    }
}

std::vector<std::uint8_t> SaveFileContainer::Encode(std::string_view text, std::int32_t filler1,
                                                    std::int32_t filler2) {
    std::vector<std::uint8_t> payload = engine::Utf8ToUtf16Le(text);
    const std::int64_t checksum = Checksum(payload);
    Scramble(payload, checksum);
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + payload.size());
    // The header parts take 8 + 4 + 4 = 16 bytes, which is kHeaderSize, where Decode starts the
    // payload.
    PutLittleEndian(out, static_cast<std::uint64_t>(checksum), 8);
    PutLittleEndian(out, static_cast<std::uint32_t>(filler1), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(filler2), 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<std::uint8_t> SaveFileContainer::Encode(std::string_view text) {
    engine::Random& random = FillerRandom();
    // Drawn in separate statements because the order in which call arguments are evaluated is not
    // fixed.
    const std::int32_t filler1 = random.Range(kFillerMin, kFillerMax);
    const std::int32_t filler2 = random.Range(kFillerMin, kFillerMax);
    return Encode(text, filler1, filler2);
}

std::optional<std::string> SaveFileContainer::Decode(std::span<const std::uint8_t> bytes,
                                                     std::string* whyNot) {
    const auto fail = [whyNot](const char* reason) -> std::optional<std::string> {
        if (whyNot != nullptr) {
            *whyNot = reason;
        }
        return std::nullopt;
    };
    // Must come before the spans are cut, since taking more bytes than there are is undefined.
    if (bytes.size() < kHeaderSize) {
        return fail("it is shorter than its 16-byte header");
    }
    const std::int64_t stored = GetInt64(bytes.first(8));
    if (stored < 0) {
        return fail("its checksum is negative");
    }
    const std::span<const std::uint8_t> scrambled = bytes.subspan(kHeaderSize);
    // A UTF-16 text has an even number of bytes; an odd one would lose its last byte.
    if (scrambled.size() % 2 != 0) {
        return fail("its text has an odd number of bytes");
    }
    // A copy, because the input is read-only and Scramble works in place.
    std::vector<std::uint8_t> payload(scrambled.begin(), scrambled.end());
    Scramble(payload, stored);
    // A bare header with checksum 0 passes, as an empty payload also sums to 0.
    if (Checksum(payload) != stored) {
        return fail("its checksum does not match");
    }
    return engine::Utf16LeToUtf8(payload);
}
