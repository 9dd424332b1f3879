// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The share coder, format 1. What is frozen (see share_coder.h): the arithmetic coder, the
// counters, the text model with every one of its numbers, the number and bit models, the CRC and
// the layout of a code:
//   byte 0       the format number, 1;
//   byte 1       how many bytes follow, modulo 256;
//   then         the arithmetic coder's bytes: the caller's stream (encode(): the length as a
//                number, then the bytes as text), then the CRC-32 of everything written as 32 bits
//                of probability 1/2, then the one byte that ends the coder.
// The CRC-32 covers the values in the order written: a bit as one byte (0 or 1), a number as 8
// bytes (least significant first), text as its bytes. Byte 1 tells a code cut short (by 1 to 127
// bytes, or more) from one damaged or with bytes after its end, whatever the cut leaves to read.

#include "share_coder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace veradine::share {

namespace {

constexpr std::uint8_t formatNumber = 1;
constexpr std::size_t headerSize = 2; // the format number and the length modulo 256

// ---- Probabilities in fixed point ----
//
// The mixers work in the logistic domain: stretch(p) = ln(p / (1 - p)) as an integer in
// [-2047, 2047] (256 standing for 1), squash() its inverse onto 12-bit probabilities (1 to 4095). squash()
// interpolates a table of 33 points; stretch() inverts squash() exactly, by a table computed from it.

constexpr std::array<int, 33> squashPoints = {1,    2,    3,    6,    10,   16,   27,   45,   73,   120,  194,
                                              310,  488,  747,  1101, 1546, 2047, 2549, 2994, 3348, 3607, 3785,
                                              3901, 3975, 4024, 4050, 4068, 4079, 4085, 4089, 4092, 4093, 4094};

constexpr int squash(int d)
{
    if (d > 2047)
        return 4095;
    if (d < -2047)
        return 1;
    const int w = d & 127;
    const auto i = static_cast<std::size_t>((d >> 7) + 16);
    return (squashPoints[i] * (128 - w) + squashPoints[i + 1] * w + 64) >> 7;
}

constexpr std::array<std::int16_t, 4096> stretchTable = [] {
    std::array<std::int16_t, 4096> table{};
    int next = 0;
    for (int x = -2047; x <= 2047; ++x) {
        const int v = squash(x);
        for (int j = next; j <= v; ++j)
            table[static_cast<std::size_t>(j)] = static_cast<std::int16_t>(x);
        next = v + 1;
    }
    for (int j = next; j < 4096; ++j)
        table[static_cast<std::size_t>(j)] = 2047;
    return table;
}();

constexpr int stretch(int p)
{
    return stretchTable[static_cast<std::size_t>(p)];
}

// ---- Counters ----
//
// A counter is 32 bits: the probability of a 1 in its high 22 bits, the number of updates it has
// seen in its low 10, up to a limit. An update moves the probability towards the bit by 1/(n + 1.5)
// of the distance: fast while a context is new, steadier as it repeats, never frozen.

constexpr std::array<std::int32_t, 1024> rates = [] {
    std::array<std::int32_t, 1024> table{};
    for (int n = 0; n < 1024; ++n)
        table[static_cast<std::size_t>(n)] = 131072 / (2 * n + 3);
    return table;
}();

// The probability is kept with its top bit flipped, so that a counter of 0 is a new one (1/2,
// no updates) and tables of counters start as zeros.
constexpr std::uint32_t flip = 1u << 21;

std::uint32_t probability22(std::uint32_t counter)
{
    return (counter >> 10) ^ flip;
}

void train(std::uint32_t &counter, int bit, std::uint32_t limit)
{
    const std::uint32_t n = counter & 1023u;
    const std::int64_t p = probability22(counter);
    const std::int64_t target = bit ? (1 << 22) - 1 : 0;
    const std::int64_t moved = p + (((target - p) * rates[n]) >> 16);
    counter = ((static_cast<std::uint32_t>(moved) ^ flip) << 10) | (n < limit ? n + 1 : n);
}

int counterP12(std::uint32_t counter)
{
    return static_cast<int>(probability22(counter) >> 10);
}

// The caller's bit models: counters (to 255 updates), in 16 bits for the coder, kept off the ends.
void trainBitModel(std::uint32_t &counter, bool bit)
{
    train(counter, bit ? 1 : 0, 255);
}

std::uint32_t bitModelP16(std::uint32_t counter)
{
    return std::clamp<std::uint32_t>(probability22(counter) >> 6, 32, 65535 - 32);
}

// ---- The arithmetic coder ----
//
// A binary arithmetic coder on 32 bits without carries (as in lpaq): the interval [low, high]
// narrows with each bit in proportion to its probability; whenever both ends share their top byte,
// that byte is final and goes out. At the end one byte more, low's top byte, fixes a point inside
// the interval, the decoder reading 0xFF for every byte past the end. The decoder mirrors each
// step, so it knows how many bytes the encoder wrote: a code with fewer is cut off, one with more
// or with another last byte is damaged.

class ArithmeticEncoder
{
public:
    explicit ArithmeticEncoder(std::string &out)
        : m_out(out)
    {
    }

    // p: the probability of a 1 in 16 bits, 1 to 65535.
    void code(bool bit, std::uint32_t p)
    {
        const std::uint32_t mid = m_low
            + static_cast<std::uint32_t>((static_cast<std::uint64_t>(m_high - m_low) * p) >> 16);
        if (bit)
            m_high = mid;
        else
            m_low = mid + 1;
        while (((m_low ^ m_high) & 0xFF000000u) == 0) {
            m_out.push_back(static_cast<char>(m_high >> 24));
            m_low <<= 8;
            m_high = (m_high << 8) | 255u;
        }
    }

    void flush() { m_out.push_back(static_cast<char>(m_low >> 24)); }

private:
    std::string &m_out;
    std::uint32_t m_low = 0;
    std::uint32_t m_high = 0xFFFFFFFFu;
};

class ArithmeticDecoder
{
public:
    explicit ArithmeticDecoder(std::string_view in)
        : m_in(in)
    {
        for (int i = 0; i < 4; ++i)
            m_x = (m_x << 8) | next();
    }

    bool code(std::uint32_t p)
    {
        const std::uint32_t mid = m_low
            + static_cast<std::uint32_t>((static_cast<std::uint64_t>(m_high - m_low) * p) >> 16);
        const bool bit = m_x <= mid;
        if (bit)
            m_high = mid;
        else
            m_low = mid + 1;
        while (((m_low ^ m_high) & 0xFF000000u) == 0) {
            ++m_written;
            m_low <<= 8;
            m_high = (m_high << 8) | 255u;
            m_x = (m_x << 8) | next();
        }
        return bit;
    }

    // The encoder has written m_written bytes so far and writes at least one more: once that is
    // all the code has, it is cut off.
    bool cutOff() const { return m_written >= m_in.size(); }
    // Whether the decisions so far have read past the code's end (as the last few of a whole code
    // do, and those after a cut).
    bool readPastEnd() const { return m_read > m_in.size(); }

    // After the last bit: whether bytes follow the end, and whether the last byte is the one the
    // encoder wrote.
    bool longerThanWritten() const { return m_in.size() > m_written + 1; }
    bool endsRight() const { return static_cast<std::uint8_t>(m_in[m_written]) == (m_low >> 24); }

private:
    std::uint32_t next()
    {
        const std::size_t at = m_read++;
        return at < m_in.size() ? static_cast<std::uint8_t>(m_in[at]) : 255u;
    }

    std::string_view m_in;
    std::size_t m_read = 0;
    std::size_t m_written = 0;
    std::uint32_t m_low = 0;
    std::uint32_t m_high = 0xFFFFFFFFu;
    std::uint32_t m_x = 0;
};

// ---- CRC-32 ----

constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

std::uint32_t crcByte(std::uint32_t state, std::uint8_t byte)
{
    return crcTable[(state ^ byte) & 0xFFu] ^ (state >> 8);
}

void crcNumber(std::uint32_t &state, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        state = crcByte(state, static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

// ---- The text model ----
//
// Text is coded a byte at a time, in two steps.
//
// First the guesses: the byte that followed the last place where the last 6 bytes stood before
// (the match), and the byte at the same column of the previous string (strings end at a zero
// byte), if it differs. Each guess costs one yes/no decision ("is it this byte?"), its probability
// mixed from four counters, chosen by
//   1. which guess this is, the match's length (to 15) and whether this string has so far been the
//      previous one byte for byte;
//   2. the guess with the last two bytes;
//   3. the guess with the column (to 31) and the same "so far the previous string" flag;
//   4. the guess with how the guesses of the last four bytes fared.
// In a plan's grouped fields ("h1-rack-001", "h1-rack-002", ...) most bytes are guessed right, at a
// small fraction of a bit each, and cost one decision instead of eight.
//
// A byte that no guess gets is coded bit by bit, the high bit first, each bit's probability mixed
// from six contexts (and the bits of this byte so far):
//   1. the last byte with the first guess that failed (which learns "after a 0, a 1 that failed
//      means a 2");
//   2. the last two bytes;  3. the last three bytes;
//   4. the word so far (letters and digits, case folded);
//   5. the byte above (the previous string's at this column) with the last byte;
//   6. the byte above with the column (to 63) and the "so far the previous string" flag;
// and the bits of this byte alone, then refined by an adaptive probability map over those bits.
// These counters learn from the bytes coded bit by bit alone: they learn what comes when the
// guesses fail. From byte 2^17 of the text on (a text far longer than a link holds), a byte no
// guess gets is coded with the first of these contexts alone, its counter's probability as it is:
// several times faster where few bytes are guessed (100,000 blocks of random words), while the
// guesses still take the patterned text of a large plan at full strength.
//
// The mixers: the guesses' by which guess (match or column, first or second) and the match's
// length (none, under 8, under 16, longer); the bits' by the bit's place in its byte and whether a
// guess failed. The map: by the bits of this byte so far and whether a guess failed; the bit's
// probability is a quarter the mixer's and three quarters the map's.
//
// The bit contexts' counters live in one table of 2^18 counters in buckets of 16 (a cache line): a
// bucket holds the 15 counters of a half byte's bit tree and, in its first slot, a check of its
// context; of the two buckets a context may use, a new context takes over the one less used and
// starts it afresh. The guesses' counters are 2^16 single counters, shared by hashing. The match
// is found through a table of 2^16 last positions keyed by a hash of the last 6 bytes, and used
// when at least 6 bytes before it agree (counted back to 32).
//
// The hashes, the table sizes, the mixers' weight sets and rates, the counters' limits: every
// number here is part of the format. Change one and codes made before open as nonsense (the CRC-32
// refuses them): that takes a new format number.

namespace {

// Context hashes: the values multiplied by odd constants and summed, the sum's bits mixed once.
std::uint32_t hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0)
{
    std::uint32_t h = a * 0x9E3779B1u + b * 0x85EBCA77u + c * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 16;
    return h;
}

// Mixes N stretched predictions with one of Sets weight sets: p = squash(sum of w_i x_i), each
// weight then moving along its input by the error (logistic mixing, as in the PAQ coders).
// Weights are 16.16 fixed point and start at 0.3.
template <std::size_t N, std::size_t Sets>
class Mixer
{
public:
    Mixer() { m_weights.fill(19661); }

    void input(std::size_t i, int stretched) { m_x[i] = stretched; }

    // The mixed probability of a 1 in 12 bits; mixed() is the same before squashing.
    int mix(std::size_t set)
    {
        m_set = set * N;
        std::int64_t dot = 0;
        for (std::size_t i = 0; i < N; ++i)
            dot += static_cast<std::int64_t>(m_x[i]) * m_weights[m_set + i];
        m_mixed = static_cast<int>(std::clamp<std::int64_t>(dot >> 16, -2047, 2047));
        m_p = squash(m_mixed);
        return m_p;
    }
    int mixed() const { return m_mixed; }

    // A prediction within 8/4096 of the bit moves no weight. The sums wrap around (as unsigned
    // numbers do) rather than overflow: no input drives a weight that far but a hostile one.
    void update(int bit)
    {
        const int error = (bit << 12) - m_p;
        if (error >= -8 && error <= 8)
            return;
        for (std::size_t i = 0; i < N; ++i) {
            auto &w = m_weights[m_set + i];
            const auto step = static_cast<std::uint32_t>((m_x[i] * error * 40) >> 14);
            w = static_cast<std::int32_t>(static_cast<std::uint32_t>(w) + step);
        }
    }

private:
    std::array<std::int32_t, N * Sets> m_weights{};
    std::array<int, N> m_x{};
    std::size_t m_set = 0;
    int m_mixed = 0;
    int m_p = 2048;
};

// An adaptive probability map: for each context, 33 points along the stretched probability, each
// learning the probability it stands for (at 1/64 of the error); a prediction interpolates the two
// points around it, and the nearer one learns.
template <std::size_t Contexts>
class Apm
{
public:
    Apm()
    {
        for (std::size_t c = 0; c < Contexts; ++c)
            std::copy(start.begin(), start.end(), m_points.begin() + static_cast<std::ptrdiff_t>(c * 33));
    }

    int refine(int stretched, std::size_t context)
    {
        const int s = stretched + 2048; // 1..4095
        const int w = s & 127;
        const std::size_t base = context * 33 + static_cast<std::size_t>(s >> 7);
        m_index = base + static_cast<std::size_t>(w >> 6);
        return (m_points[base] * (128 - w) + m_points[base + 1] * w) >> 11;
    }

    void update(int bit)
    {
        const int target = bit ? 65535 - 32 : 32;
        auto &point = m_points[m_index];
        point = static_cast<std::uint16_t>(point + ((target - point) >> 6));
    }

private:
    // Each point starts at the probability it stands for.
    static constexpr std::array<std::uint16_t, 33> start = [] {
        std::array<std::uint16_t, 33> points{};
        for (std::size_t i = 0; i < 33; ++i)
            points[i] = static_cast<std::uint16_t>(squash((static_cast<int>(i) - 16) * 128) * 16);
        return points;
    }();
    std::array<std::uint16_t, Contexts * 33> m_points{};
    std::size_t m_index = 0;
};

} // namespace

class TextModel
{
public:
    TextModel()
        : m_tableSpace(std::make_unique<std::uint32_t[]>(tableSize + 16))
        , m_guessCounters(std::make_unique<std::uint32_t[]>(guessTableSize))
        , m_matchTable(std::make_unique<std::uint32_t[]>(matchTableSize))
    {
        // Buckets on cache lines: the table starts at the first 64-byte boundary of its space.
        const auto address = reinterpret_cast<std::uintptr_t>(m_tableSpace.get());
        m_table = m_tableSpace.get() + ((64 - address % 64) % 64) / sizeof(std::uint32_t);
    }

    // Codes one byte: `coder(bit, p16)` codes a bit of the given probability and returns it (the
    // encoder the bit it is given, the decoder the bit it reads); the decoder's `byte` is ignored.
    // Returns the byte, or -1 when the decisions read could not have been written: a byte coded
    // bit by bit that a guess had (the encoder says yes to the guess instead).
    template <class BitCoder>
    int code(BitCoder &coder, std::uint8_t byte)
    {
        std::array<std::uint8_t, 2> guesses{};
        std::array<std::uint32_t, 2> sources{};
        std::size_t count = 0;
        if (m_matchLength > 0) {
            guesses[count] = m_history[m_matchPointer];
            sources[count++] = 0;
        }
        if (m_hasAbove && (count == 0 || m_above != guesses[0])) {
            guesses[count] = m_above;
            sources[count++] = 1;
        }
        for (std::size_t k = 0; k < count; ++k) {
            const bool hit = coder(byte == guesses[k], p16(guessPredict(k * 2 + sources[k], guesses[k])));
            guessUpdate(hit ? 1 : 0);
            if (hit) {
                learn(guesses[k], static_cast<std::uint32_t>(k + 1));
                return guesses[k];
            }
        }

        // No guess, or none right: bit by bit, with every context while the text is short
        // enough to be shared as a link, with the last byte alone past that.
        if (m_history.size() < fullModelBytes) {
            bitsStart(count > 0 ? guesses[0] : 256u, count > 0);
            for (int i = 7; i >= 0; --i) {
                const bool bit = coder(((byte >> i) & 1) != 0, p16(bitPredict()));
                bitUpdate(bit ? 1 : 0);
            }
        } else {
            m_c0 = 1;
            m_bitCount = 0;
            const std::uint32_t context = lastByteContext(count > 0 ? guesses[0] : 256u);
            std::uint32_t *bucket = bucketFor(context);
            for (int i = 7; i >= 0; --i) {
                std::uint32_t &counter = bucket[bitSlot()];
                const bool bit = coder(((byte >> i) & 1) != 0, p16(std::clamp(counterP12(counter), 1, 4095)));
                train(counter, bit ? 1 : 0, counterLimit);
                m_c0 = (m_c0 << 1) | (bit ? 1u : 0u);
                if (++m_bitCount == 4)
                    bucket = bucketFor(context);
            }
        }
        const auto coded = static_cast<std::uint8_t>(m_c0);
        learn(coded, count > 0 ? 3u : 0u);
        if ((count > 0 && coded == guesses[0]) || (count > 1 && coded == guesses[1]))
            return -1;
        return coded;
    }

private:
    static constexpr std::size_t bitContexts = 6;
    static constexpr std::size_t fullModelBytes = std::size_t{1} << 17;
    static constexpr std::size_t guessContexts = 4;
    static constexpr std::size_t tableSize = std::size_t{1} << 18;
    static constexpr int guessTableBits = 16;
    static constexpr std::size_t guessTableSize = std::size_t{1} << guessTableBits;
    static constexpr int matchTableBits = 16;
    static constexpr std::size_t matchTableSize = std::size_t{1} << matchTableBits;
    static constexpr std::size_t matchMinimum = 6;
    static constexpr std::uint32_t counterLimit = 255;

    static std::uint32_t p16(int p12) { return static_cast<std::uint32_t>(p12) << 4; }

    // ---- The guesses ----

    // which: the guess's place (0, 1) times 2 plus its source (0 the match, 1 the column).
    int guessPredict(std::size_t which, std::uint8_t guess)
    {
        const auto w = static_cast<std::uint32_t>(which);
        const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(m_matchLength, 15));
        const std::uint32_t same = m_sameAsAbove ? 1u : 0u;
        const std::array<std::uint32_t, guessContexts> contexts = {
            hash(1, w | length << 2 | same << 6),
            hash(2, w | std::uint32_t{guess} << 2, m_c4 & 0xFFFFu),
            hash(3, w | std::min<std::uint32_t>(m_column, 31) << 2 | same << 7, guess),
            hash(4, w | (m_outcomes & 0xFFu) << 2, guess),
        };
        for (std::size_t i = 0; i < guessContexts; ++i) {
            m_guessSlot[i] = &m_guessCounters[contexts[i] >> (32 - guessTableBits)];
            m_guessMixer.input(i, stretch(counterP12(*m_guessSlot[i])));
        }
        m_guessMixer.input(guessContexts, 256);
        const std::size_t lengthClass = m_matchLength == 0 ? 0 : m_matchLength < 8 ? 1 : m_matchLength < 16 ? 2 : 3;
        return std::clamp(m_guessMixer.mix(which * 4 + lengthClass), 1, 4095);
    }

    void guessUpdate(int bit)
    {
        for (std::size_t i = 0; i < guessContexts; ++i)
            train(*m_guessSlot[i], bit, counterLimit);
        m_guessMixer.update(bit);
    }

    // ---- Bit by bit ----

    std::uint32_t lastByteContext(std::uint32_t missed) const { return hash(11, m_c4 & 0xFFu, missed); }
    std::uint32_t aboveContext() const { return hash(15, m_above | (m_c4 & 0xFFu) << 8); }

    void bitsStart(std::uint32_t missed, bool guessed)
    {
        const std::uint32_t c4 = m_c4;
        const std::uint32_t column = std::min<std::uint32_t>(m_column, 63);
        m_bitHash = {
            lastByteContext(missed),  hash(12, c4 & 0xFFFFu),
            hash(13, c4 & 0xFFFFFFu), hash(14, m_word),
            aboveContext(),           hash(16, m_above | (m_sameAsAbove ? 256u : 0u) | column << 9),
        };
        m_guessed = guessed ? 1 : 0;
        m_c0 = 1;
        m_bitCount = 0;
        selectBuckets();
    }

    void selectBuckets()
    {
        for (std::size_t i = 0; i < bitContexts; ++i)
            m_bucket[i] = bucketFor(m_bitHash[i]);
    }

    // The bucket of a context for this half of the byte.
    std::uint32_t *bucketFor(std::uint32_t context)
    {
        const std::uint32_t half = m_bitCount == 4 ? (m_c0 & 15u) | 16u : 0u;
        constexpr std::size_t bucketCount = tableSize / 16;
        const std::uint32_t h = hash(context, half);
        const std::uint32_t check = (h & 0xFFFFu) | 0x10000u;
        const std::size_t b = (h >> 16) % bucketCount * 16;
        std::uint32_t *bucket = m_table + b;
        if (bucket[0] == check)
            return bucket;
        std::uint32_t *other = m_table + (b ^ 16);
        if (other[0] == check)
            return other;
        if ((other[1] & 1023u) < (bucket[1] & 1023u))
            bucket = other;
        std::fill(bucket, bucket + 16, 0u);
        bucket[0] = check;
        return bucket;
    }

    // The counter of this bit in its bucket: 1, then 2-3, then 4-7, then 8-15.
    std::size_t bitSlot() const
    {
        const int n = m_bitCount & 3;
        return (std::size_t{1} << n) | (m_c0 & ((1u << n) - 1));
    }

    int bitPredict()
    {
        const std::size_t slot = bitSlot();
        for (std::size_t i = 0; i < bitContexts; ++i) {
            m_counter[i] = &m_bucket[i][slot];
            m_bitMixer.input(i, stretch(counterP12(*m_counter[i])));
        }
        m_counter[bitContexts] = &m_order0[m_c0];
        m_bitMixer.input(bitContexts, stretch(counterP12(m_order0[m_c0])));
        m_bitMixer.input(bitContexts + 1, 256);
        const int p = m_bitMixer.mix(static_cast<std::size_t>(m_bitCount) * 2 + m_guessed);
        const int refined = m_bitApm.refine(m_bitMixer.mixed(), m_c0 * 2 + m_guessed);
        return std::clamp((p + 3 * refined + 2) >> 2, 1, 4095);
    }

    void bitUpdate(int bit)
    {
        for (std::uint32_t *counter : m_counter)
            train(*counter, bit, counterLimit);
        m_bitMixer.update(bit);
        m_bitApm.update(bit);
        m_c0 = (m_c0 << 1) | static_cast<std::uint32_t>(bit);
        ++m_bitCount;
        if (m_bitCount == 4)
            selectBuckets();
    }

    // ---- After each byte ----

    // outcome: 0 no guess, 1 or 2 the guess that was right, 3 none was.
    void learn(std::uint8_t byte, std::uint32_t outcome)
    {
        m_history.push_back(byte);
        m_outcomes = (m_outcomes << 2) | outcome;
        m_c8 = (m_c8 << 8) | (m_c4 >> 24);
        m_c4 = (m_c4 << 8) | byte;
        const bool wordByte = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
            || (byte >= '0' && byte <= '9');
        m_word = wordByte ? hash(m_word, byte | 0x20u) : 0;

        // The column, and the byte above it in the previous string.
        if (byte == 0) {
            m_previousStart = m_currentStart;
            m_currentStart = m_history.size();
            m_column = 0;
            m_sameAsAbove = true;
        } else {
            m_sameAsAbove = m_sameAsAbove && m_hasAbove && m_above == byte;
            ++m_column;
        }
        const std::size_t abovePosition = m_previousStart + m_column;
        m_hasAbove = abovePosition < m_currentStart;
        m_above = m_hasAbove ? m_history[abovePosition] : 0;

        // The match: followed while it holds; when it breaks, the last 6 bytes are looked up.
        if (m_matchLength > 0 && m_history[m_matchPointer] == byte) {
            ++m_matchLength;
            ++m_matchPointer;
        } else {
            m_matchLength = 0;
        }
        const std::size_t n = m_history.size();
        if (n >= matchMinimum) {
            const std::size_t h = hash(m_c4, m_c8 & 0xFFFFu, 17) >> (32 - matchTableBits);
            if (m_matchLength == 0) {
                const std::size_t candidate = m_matchTable[h];
                std::size_t length = 0;
                while (length < candidate && length < 32
                       && m_history[candidate - 1 - length] == m_history[n - 1 - length])
                    ++length;
                if (length >= matchMinimum) {
                    m_matchLength = length;
                    m_matchPointer = candidate;
                }
            }
            m_matchTable[h] = static_cast<std::uint32_t>(n);
        }
    }

    std::unique_ptr<std::uint32_t[]> m_tableSpace; // zeros: new counters, empty buckets
    std::uint32_t *m_table = nullptr;
    std::unique_ptr<std::uint32_t[]> m_guessCounters;
    std::unique_ptr<std::uint32_t[]> m_matchTable;
    std::vector<std::uint8_t> m_history;
    std::array<std::uint32_t, 256> m_order0{};
    Mixer<bitContexts + 2, 16> m_bitMixer;
    Mixer<guessContexts + 1, 16> m_guessMixer;
    Apm<512> m_bitApm;
    std::array<std::uint32_t *, bitContexts> m_bucket{};
    std::array<std::uint32_t *, bitContexts + 1> m_counter{};
    std::array<std::uint32_t, bitContexts> m_bitHash{};
    std::array<std::uint32_t *, guessContexts> m_guessSlot{};

    std::uint32_t m_c0 = 1; // the bits of this byte so far, after a leading 1
    int m_bitCount = 0;
    std::size_t m_guessed = 0;
    std::uint32_t m_c4 = 0; // the last 4 bytes
    std::uint32_t m_c8 = 0; // the 4 before them
    std::uint32_t m_word = 0;
    std::uint32_t m_outcomes = 0; // 2 bits a byte
    std::size_t m_previousStart = 0;
    std::size_t m_currentStart = 0;
    std::uint32_t m_column = 0;
    std::uint8_t m_above = 0;
    bool m_hasAbove = false;
    bool m_sameAsAbove = true;
    std::size_t m_matchLength = 0;
    std::size_t m_matchPointer = 0;
};

// ---- Writer ----

struct Writer::State
{
    std::string out;
    ArithmeticEncoder coder{out};
    std::unique_ptr<TextModel> text;
    std::uint32_t crc = 0xFFFFFFFFu;
    bool finished = false;

    void code(bool bit, std::uint32_t p)
    {
        if (finished)
            std::abort(); // written after finish(): a mistake of the caller's
        coder.code(bit, p);
    }
    void modelled(BitModel &model, bool bit)
    {
        code(bit, bitModelP16(model.m_state));
        trainBitModel(model.m_state, bit);
    }
};

Writer::Writer()
    : m(std::make_unique<State>())
{
    m->out.push_back(static_cast<char>(formatNumber));
    m->out.push_back(0); // the length, modulo 256, once known
}

Writer::~Writer() = default;

void Writer::bit(BitModel &model, bool value)
{
    m->modelled(model, value);
    m->crc = crcByte(m->crc, value ? 1 : 0);
}

void Writer::number(NumberModel &model, std::uint64_t value)
{
    // The bit length of the value (0 for 0) in unary, then the bits below its leading 1: the first
    // three by a bit tree of their own for each length, the rest at probability 1/2.
    int bits = 0;
    while (bits < 64 && (value >> bits) != 0)
        ++bits;
    for (int i = 0; i < bits; ++i)
        m->modelled(model.m_length[i], true);
    if (bits < 64)
        m->modelled(model.m_length[bits], false);
    std::size_t node = 1;
    for (int i = bits - 2; i >= 0; --i) {
        const bool b = ((value >> i) & 1u) != 0;
        if (node < 8) {
            m->modelled(model.m_high[bits][node], b);
            node = node * 2 + (b ? 1 : 0);
        } else {
            m->code(b, 32768);
        }
    }
    crcNumber(m->crc, value);
}

void Writer::text(std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (!m->text)
        m->text = std::make_unique<TextModel>();
    TextModel &model = *m->text;
    State &state = *m;
    auto coder = [&state](bool bit, std::uint32_t p) {
        state.code(bit, p);
        return bit;
    };
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        model.code(coder, byte);
        m->crc = crcByte(m->crc, byte);
    }
}

std::string Writer::finish()
{
    if (!m->finished) {
        const std::uint32_t check = m->crc ^ 0xFFFFFFFFu;
        for (int i = 31; i >= 0; --i)
            m->code(((check >> i) & 1u) != 0, 32768);
        m->coder.flush();
        m->out[1] = static_cast<char>((m->out.size() - headerSize) & 0xFFu);
        m->finished = true;
    }
    return m->out;
}

// ---- Reader ----

struct Reader::State
{
    explicit State(std::string_view code)
        : coder(code.size() > headerSize ? code.substr(headerSize) : std::string_view{})
    {
    }

    ArithmeticDecoder coder;
    std::unique_ptr<TextModel> text;
    std::uint32_t crc = 0xFFFFFFFFu;
    std::optional<Error> failure;
    bool ended = false;
    bool lengthDiffers = false; // byte 1 says another number of bytes follows

    bool stopped() const { return failure.has_value() || ended; }

    bool code(std::uint32_t p)
    {
        if (stopped())
            return false;
        const bool bit = coder.code(p);
        if (coder.cutOff())
            stop(ErrorCode::ShareCodeCutOff);
        return bit;
    }
    bool modelled(BitModel &model)
    {
        const bool bit = code(bitModelP16(model.m_state));
        trainBitModel(model.m_state, bit);
        return bit;
    }
    // What looks damaged after the decisions have read past the end of a code whose length is
    // not the one it says is what a cut left.
    void stop(ErrorCode code, std::string value = {})
    {
        if (failure)
            return;
        if (code == ErrorCode::ShareCodeDamaged && lengthDiffers && coder.readPastEnd())
            failure = Error(ErrorCode::ShareCodeCutOff, 0);
        else if (value.empty())
            failure = Error(code, 0);
        else
            failure = Error(code, 0, {std::move(value)});
    }
};

Reader::Reader(std::string_view code)
    : m(std::make_unique<State>(code))
{
    if (code.empty()) {
        m->stop(ErrorCode::ShareCodeEmpty);
    } else if (static_cast<std::uint8_t>(code[0]) > formatNumber) {
        m->stop(ErrorCode::ShareCodeNewerFormat, std::to_string(static_cast<std::uint8_t>(code[0])));
    } else if (static_cast<std::uint8_t>(code[0]) != formatNumber) {
        m->stop(ErrorCode::ShareCodeDamaged);
    } else if (code.size() < headerSize) {
        m->stop(ErrorCode::ShareCodeCutOff);
    } else {
        // Short by 1 to 127 bytes (modulo 256): cut. Another difference may be a longer cut or
        // bytes after the end: the decisions tell (a cut code runs out before its end).
        const auto missing = (static_cast<std::uint8_t>(code[1]) - (code.size() - headerSize)) & 0xFFu;
        m->lengthDiffers = missing != 0;
        if (missing >= 1 && missing < 128)
            m->stop(ErrorCode::ShareCodeCutOff);
    }
}

Reader::~Reader() = default;

bool Reader::stopped() const
{
    return m->stopped();
}

void Reader::refuse(ErrorCode code, std::string value)
{
    m->stop(code, std::move(value));
}

bool Reader::bit(BitModel &model)
{
    if (m->stopped())
        return false;
    const bool value = m->modelled(model);
    m->crc = crcByte(m->crc, value ? 1 : 0);
    return value;
}

std::uint64_t Reader::number(NumberModel &model, std::uint64_t max)
{
    if (m->stopped())
        return 0;
    int bits = 0;
    while (bits < 64 && m->modelled(model.m_length[bits]))
        ++bits;
    std::uint64_t value = bits == 0 ? 0 : 1;
    std::size_t node = 1;
    for (int i = bits - 2; i >= 0; --i) {
        bool b;
        if (node < 8) {
            b = m->modelled(model.m_high[bits][node]);
            node = node * 2 + (b ? 1 : 0);
        } else {
            b = m->code(32768);
        }
        value = (value << 1) | (b ? 1u : 0u);
    }
    if (m->stopped())
        return 0;
    crcNumber(m->crc, value);
    if (value > max) {
        m->stop(ErrorCode::ShareCodeDamaged);
        return 0;
    }
    return value;
}

void Reader::text(std::string &out, std::size_t count)
{
    if (m->stopped() || count == 0)
        return;
    if (!m->text)
        m->text = std::make_unique<TextModel>();
    TextModel &model = *m->text;
    State &state = *m;
    auto coder = [&state](bool, std::uint32_t p) { return state.code(p); };
    for (std::size_t k = 0; k < count; ++k) {
        const int byte = model.code(coder, 0);
        if (byte < 0)
            m->stop(ErrorCode::ShareCodeDamaged);
        if (m->stopped())
            return;
        out.push_back(static_cast<char>(byte));
        m->crc = crcByte(m->crc, static_cast<std::uint8_t>(byte));
    }
}

Result<std::monostate> Reader::finish()
{
    if (!m->stopped()) {
        std::uint32_t check = 0;
        for (int i = 0; i < 32; ++i)
            check = (check << 1) | (m->code(32768) ? 1u : 0u);
        if (!m->stopped()) {
            if (m->coder.longerThanWritten())
                m->failure = Error(ErrorCode::ShareCodeDamaged, 0);
            else if (!m->coder.endsRight() || check != (m->crc ^ 0xFFFFFFFFu))
                m->stop(ErrorCode::ShareCodeDamaged);
            else if (m->lengthDiffers)
                m->failure = Error(ErrorCode::ShareCodeDamaged, 0); // all but byte 1 whole
        }
    }
    m->ended = true;
    if (m->failure)
        return *m->failure;
    return std::monostate{};
}

// ---- Whole byte strings ----

std::string encode(std::string_view bytes)
{
    Writer writer;
    NumberModel length;
    writer.number(length, bytes.size());
    writer.text(bytes);
    return writer.finish();
}

Result<std::string> decode(std::string_view code, std::size_t maxOutput)
{
    Reader reader(code);
    NumberModel lengthModel;
    std::string out;
    const std::uint64_t length = reader.number(lengthModel);
    if (!reader.stopped() && length > maxOutput)
        reader.refuse(ErrorCode::ShareCodeTooLarge, std::to_string(maxOutput));
    if (!reader.stopped()) {
        // What a damaged length claims is not reserved at once: the text grows as it is read.
        out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(length, 1u << 20)));
        reader.text(out, static_cast<std::size_t>(length));
    }
    auto end = reader.finish();
    if (!end.ok())
        return end.error();
    return out;
}

// ---- Base64url ----

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '-')
        return 62;
    if (c == '_')
        return 63;
    return -1;
}

// The character that starts at byte `at` of a UTF-8 text (a lone byte if it is not UTF-8), quoted,
// or as U+00XX when it is a control character; and its position in characters from 1.
Error characterError(std::string_view text, std::size_t at)
{
    std::size_t position = 0;
    for (std::size_t i = 0; i <= at; ++i)
        if ((static_cast<std::uint8_t>(text[i]) & 0xC0u) != 0x80u || i == at)
            ++position;
    std::size_t end = at + 1;
    if (static_cast<std::uint8_t>(text[at]) >= 0xC0u)
        while (end < text.size() && end - at < 4 && (static_cast<std::uint8_t>(text[end]) & 0xC0u) == 0x80u)
            ++end;
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::string quoted;
    if (lead < 0x20u || lead == 0x7Fu || (lead >= 0x80u && end == at + 1)) {
        static constexpr char hex[] = "0123456789ABCDEF";
        quoted = std::string(lead < 0x80u ? "U+00" : "byte 0x") + hex[lead >> 4] + hex[lead & 15u];
    } else {
        quoted = "\"" + std::string(text.substr(at, end - at)) + "\"";
    }
    return Error(ErrorCode::CharacterNotInShareCode, position, {quoted});
}

} // namespace

std::string toBase64Url(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        buffer = (buffer << 8) | static_cast<std::uint8_t>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(alphabet[(buffer >> bits) & 63u]);
        }
    }
    if (bits > 0)
        out.push_back(alphabet[(buffer << (6 - bits)) & 63u]);
    return out;
}

namespace {

// The bytes of a text of the alphabet (its length not 4n + 1), and whether the bits its last
// character holds beyond the last byte are all zero.
std::pair<std::string, bool> base64Bytes(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        buffer = (buffer << 6) | static_cast<std::uint32_t>(sextet(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFFu));
        }
    }
    return {std::move(out), (buffer & ((1u << bits) - 1)) == 0};
}

} // namespace

Result<std::string> fromBase64Url(std::string_view text)
{
    if (text.empty())
        return Error(ErrorCode::ShareCodeEmpty, 0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (sextet(text[i]) < 0)
            return characterError(text, i);
    // A last group of one character holds no whole byte: the text was cut (or one added).
    if (text.size() % 4 == 1)
        return Error(ErrorCode::ShareCodeCutOff, text.size());
    auto [out, clean] = base64Bytes(text);
    // The bits the last character holds beyond the last byte are zero in every code made here.
    if (!clean)
        return Error(ErrorCode::ShareCodeDamaged, text.size());
    return std::move(out);
}

std::string encodeText(std::string_view bytes)
{
    return toBase64Url(encode(bytes));
}

Result<std::string> decodeText(std::string_view text, std::size_t maxOutput)
{
    const auto binary = fromBase64Url(text);
    if (binary.ok())
        return decode(*binary, maxOutput);
    // A cut text often ends in a character with bits set beyond its last byte: what the whole
    // bytes hold says whether the code was cut.
    if (binary.error().code == ErrorCode::ShareCodeDamaged) {
        const auto held = decode(base64Bytes(text).first, maxOutput);
        if (!held.ok() && held.error().code == ErrorCode::ShareCodeCutOff)
            return held.error();
    }
    return binary.error();
}

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc)
{
    std::uint32_t state = crc ^ 0xFFFFFFFFu;
    for (const char c : bytes)
        state = crcByte(state, static_cast<std::uint8_t>(c));
    return state ^ 0xFFFFFFFFu;
}

} // namespace veradine::share
