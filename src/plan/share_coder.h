// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The coder behind plan share codes: a plan's bytes made into one short URL-safe line, and back.
//
// A plan serialised with its fields grouped by kind (the tree's shape, then every name, then every
// description, ...) is mostly text that repeats itself from block to block: "h1-rack-001",
// "h1-rack-002", ... A context-mixing coder predicts each bit of such text from what came before
// (the last bytes, the current word, the same column of the previous string, the longest earlier
// match) and an arithmetic coder spends on each bit only what its prediction missed. That makes the
// reference plans several times shorter than deflate does, in standard C++ alone, so the web
// edition (wasm32) builds it as it is.
//
// Two ways in:
//  - encode()/decode(): any byte string, whole. The code holds the length and a CRC-32 of the
//    bytes; decode refuses a code that is cut off, damaged or would make more than maxOutput bytes.
//  - Writer/Reader: the caller's own stream of bits (BitModel), numbers (NumberModel) and text,
//    all through one arithmetic coder, for a plan's tree shape that costs a fraction of a bit a node.
//    finish() adds the CRC-32 of everything written; the Reader's finish() checks it.
// toBase64Url()/fromBase64Url() make the code a line of A-Z a-z 0-9 - _ (RFC 4648, no padding).
//
// The model is frozen: a code made today opens the same bytes on every machine and in every later
// version. Everything is integer arithmetic with fixed tables and fixed sizes; nothing depends on
// the platform, the compiler or the standard library's hashing. A later, different model takes a
// new format number (the first byte of every code) and keeps this one for reading old codes.
// share_coder.cpp documents the model in full.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace veradine::share {

// Why a code was refused. Each has an English sentence (message()); the plan layer maps them into
// its own catalogue of errors.
enum class Fault : std::uint8_t {
    EmptyCode, // "the share code is empty"
    CharacterNotInCode, // "%1 is not allowed in a share code" (%1: the character, quoted; position set)
    CutOff, // "the share code is cut off"
    Damaged, // "the share code is damaged"
    NewerFormat, // "the share code needs a newer Veradine (its format is %1)"
    TooLarge, // "the share code holds more than %1 bytes"
};

struct Failure
{
    Fault fault = Fault::Damaged;
    // The offending character of a code's text, counted in characters from 1; 0 for the whole code.
    std::size_t position = 0;
    std::string value; // the quoted character, the format number or the limit, as the sentence needs

    std::string message() const;
    friend bool operator==(const Failure &, const Failure &) = default;
};

// A value or the failure that kept it from being made (nothing here throws). Asking a failure for
// its value, or a value for its failure, ends the program rather than read what is not there.
template <class T>
class Outcome
{
public:
    Outcome(T value)
        : m_content(std::in_place_index<0>, std::move(value))
    {
    }
    Outcome(Failure failure)
        : m_content(std::in_place_index<1>, std::move(failure))
    {
    }

    bool ok() const { return m_content.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *checked(std::get_if<0>(&m_content)); }
    T &value() { return *checked(std::get_if<0>(&m_content)); }
    const T &operator*() const { return value(); }
    const T *operator->() const { return &value(); }
    const Failure &failure() const { return *checked(std::get_if<1>(&m_content)); }

private:
    template <class P>
    static P *checked(P *pointer)
    {
        if (pointer == nullptr)
            std::abort();
        return pointer;
    }
    std::variant<T, Failure> m_content;
};

// ---- Whole byte strings ----

// The code of any byte string (binary: make it text with toBase64Url). The same bytes give the
// same code everywhere.
std::string encode(std::string_view bytes);
// The bytes back, or why not: the code is cut off, damaged (the CRC-32 of the bytes does not match,
// or bytes follow its end), of an unknown format, or would make more than maxOutput bytes (refused
// before any is made). Never crashes and never runs on: the work is bounded by the code's length
// and maxOutput.
Outcome<std::string> decode(std::string_view code, std::size_t maxOutput);

// RFC 4648's URL-safe alphabet without padding: 4 characters for each 3 bytes.
std::string toBase64Url(std::string_view bytes);
// Refuses any character outside the alphabet (blanks and "=" included) with its position, a length
// that no byte string has (4n + 1) and unused bits that are not zero: each code has one spelling.
Outcome<std::string> fromBase64Url(std::string_view text);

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
    std::uint32_t m_state = 1u << 31; // the probability of a 1 (high 22 bits), the updates seen (low 10)
};

// Adaptive models for unsigned integers that are mostly small (a count, a length, a step between
// two VLANs): Elias-gamma with each bit of the length and the leading bits of the value modelled.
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
    // Reads count bytes of text, appended to out.
    void text(std::string &out, std::size_t count);
    // Marks the code damaged: for the caller's own checks of what it read.
    void refuse(Fault fault = Fault::Damaged, std::string value = {});
    bool stopped() const;
    // Whether the code held exactly what was read, with a matching CRC-32; the first fault if not.
    Outcome<std::monostate> finish();

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace veradine::share
