// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The coder behind plan share codes: a plan's bytes made into one short URL-safe line, and back.
//
// A plan serialised with its fields grouped by kind (the tree's shape, then every name, then every
// description, ...) is mostly text that repeats itself from block to block: "h1-rack-001",
// "h1-rack-002", ... The coder guesses each byte from the same column of the previous string and
// from the longest earlier match, and codes a byte that no guess gets bit by bit, each bit
// predicted by mixing several contexts (the last bytes, the word, the column) as the PAQ coders
// do; an arithmetic coder spends on each decision only what its prediction missed. The reference
// plans come out five to eight times shorter than deflate makes them, in standard C++ alone, so
// the web edition (wasm32) builds it as it is. About 1.6 MB of tables a code, made and freed each
// time; no state outlives a call.
//
// Two ways in:
//  - encode()/decode(): any byte string, whole. The code holds the length and a CRC-32 of the
//    bytes; decode() refuses a code that is cut off, damaged or would make more than maxOutput
//    bytes.
//  - Writer/Reader: the caller's own stream of bits (BitModel), numbers (NumberModel) and text
//    through one arithmetic coder, for a tree's shape that costs a fraction of a bit a node.
//    finish() adds the CRC-32 of everything written; the Reader's finish() checks it.
// toBase64Url()/fromBase64Url() make a code a line of A-Z a-z 0-9 - _ (RFC 4648, no padding);
// encodeText()/decodeText() do both steps at once.
//
// Text compresses best as strings each ended by a zero byte, one kind of field after another
// (every name, then every description): the coder compares each string with the one before it,
// column by column.
//
// The model is frozen (format 1): a code made today opens the same bytes on every machine and in
// every later version. Everything is integer arithmetic with fixed tables and sizes; nothing
// depends on the platform, the compiler, the word size or the standard library. A different model
// takes a new format number (the first byte of every code) and keeps this one for reading old
// codes; the test "frozen codes" holds codes made by format 1. share_coder.cpp describes the model.

#include "error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace veradine::share {

// A refused code is an Error of the core's catalogue (its "Share codes" section): the position is
// the offending character of a code's text, counted in characters from 1, or 0 for the whole code;
// the values are what the sentence needs (the quoted character, the format number or the limit).

// ---- Whole byte strings ----

// The code of any byte string (binary: make it text with toBase64Url). The same bytes give the
// same code everywhere.
std::string encode(std::string_view bytes);
// The bytes back, or why not: the code is empty, cut off, damaged (the CRC-32 of the bytes does
// not match, bytes follow its end, it holds what no encoder writes), of a newer format, or would
// make more than maxOutput bytes (refused before any is made). Never crashes and never runs on:
// the work is bounded by the code's length and by maxOutput.
Result<std::string> decode(std::string_view code, std::size_t maxOutput);

// RFC 4648's URL-safe alphabet without padding: 4 characters for each 3 bytes.
std::string toBase64Url(std::string_view bytes);
// Refuses any character outside the alphabet (blanks and "=" included) with its position, a length
// that no byte string has (4n + 1) and unused bits that are not zero: each code has one spelling.
Result<std::string> fromBase64Url(std::string_view text);

// A code as text: toBase64Url(encode(bytes)).
std::string encodeText(std::string_view bytes);
// The bytes of a code given as text: fromBase64Url(), then decode(), with one reason for the
// whole: a text cut anywhere says it is cut off, even where its last character holds bits that
// make its spelling wrong.
Result<std::string> decodeText(std::string_view text, std::size_t maxOutput);

// CRC-32 (ISO-HDLC, as zlib and PNG: reflected 0x04C11DB7, initial and final 0xFFFFFFFF).
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);

// ---- A stream of the caller's own ----

// An adaptive probability for one kind of yes/no decision, such as "is this node of the tree
// split?". Keep one per context the caller can tell apart (the depth in the tree, the last
// decision), the same on both sides.
class BitModel
{
public:
    BitModel() = default;

private:
    friend class Writer;
    friend class Reader;
    std::uint32_t m_state = 0; // a counter (share_coder.cpp): 0 is a probability of 1/2, no updates
};

// Adaptive models for unsigned integers that are mostly small (a count, a length, a step between
// two VLANs): the bit length in unary, then the bits below the leading 1 (Elias gamma), each bit
// of the length and the first three below the leading 1 modelled for each length.
class NumberModel
{
public:
    NumberModel() = default;

private:
    friend class Writer;
    friend class Reader;
    BitModel m_length[65];
    BitModel m_high[65][8];
};

class TextModel;

// Writes bits, numbers and text into one code. finish() ends it: the format number, then the
// arithmetic coder's bytes, holding the caller's stream and the CRC-32 of everything written.
class Writer
{
public:
    Writer();
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    void bit(BitModel &model, bool value);
    void number(NumberModel &model, std::uint64_t value);
    // Bytes through the text model, which remembers all text written so far (and nothing of the
    // bits and numbers between). Strings ended or separated by a zero byte compress best: the model
    // compares each with the one before, column by column. The length is the caller's to write.
    void text(std::string_view bytes);
    // The code. Call it once, last: writing after it is a mistake that ends the program.
    std::string finish();

private:
    struct State;
    std::unique_ptr<State> m;
};

// Reads what a Writer wrote, call for call. Reading never fails on its own: a damaged or cut-off
// code reads as some stream of values until finish() says so, so check the values read as any
// input (a count against what it counts, a length against maxOutput) and then call finish().
// Once the Reader has found the code cut off, damaged or ended, it reads zeros (stopped() is true).
class Reader
{
public:
    explicit Reader(std::string_view code);
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    bool bit(BitModel &model);
    // Refuses (and stops) a number above max.
    std::uint64_t number(NumberModel &model, std::uint64_t max = UINT64_MAX);
    // Reads count bytes of text (fewer once stopped), appended to out. Check count against what
    // you are willing to hold first: a damaged code may ask for any number.
    void text(std::string &out, std::size_t count);
    // Marks the code damaged: for the caller's own checks of what it read.
    void refuse(ErrorCode code = ErrorCode::ShareCodeDamaged, std::string value = {});
    bool stopped() const;
    // Whether the code held exactly what was read, with a matching CRC-32; the first error if not.
    Result<std::monostate> finish();

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace veradine::share
