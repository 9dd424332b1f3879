// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The command line, veradine-cli, as a function: run() reads the arguments (getopt_long), the
// inputs (from the arguments, or one per line from a LineSource for "-"), answers each on an
// output buffer and reports each bad one on the error buffer, and returns the exit status. Nothing
// here ends the process, so a fuzzer or a test can call run() again and again.
//
// Standard C++ and the C library alone: no Qt, no iostreams (their start-up costs more than a
// whole answer).

#include "writers.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veradine::cli {

// The exit statuses.
constexpr int ExitOk = 0; // every input answered (also when the reader closed the pipe early)
constexpr int ExitInvalidInput = 1; // at least one input was invalid; every valid one was answered
constexpr int ExitUsage = 2; // the arguments themselves were wrong: nothing was answered

// The sink of a file descriptor: write(2) until every byte is taken; false on any error (EPIPE: the
// reader has gone; a full disk), which closes the buffer. fd -1 takes everything and keeps nothing.
OutputBuffer::Sink fileSink(int fd);

// The lines of standard input (or of a text, for tests and the fuzzer), without their line breaks
// (a CR before the LF is dropped too).
class LineSource
{
public:
    virtual ~LineSource() = default;
    // The next line; false at the end. A line longer than MaxLineLength characters is cut there,
    // its rest skipped, and tooLong set.
    virtual bool next(std::string &line, bool &tooLong) = 0;
};

// The longest line read, in characters (UTF-8): one of exactly this length is read whole.
constexpr std::size_t MaxLineLength = 4096;

class FdLineSource final : public LineSource
{
public:
    explicit FdLineSource(int fd)
        : m_fd(fd)
    {
    }
    bool next(std::string &line, bool &tooLong) override;

private:
    bool fill();
    static constexpr std::size_t BufferSize = 64 * 1024;
    int m_fd;
    std::unique_ptr<char[]> m_buffer; // made at the first read, not cleared
    std::size_t m_begin = 0, m_end = 0;
    bool m_eof = false;
};

class TextLineSource final : public LineSource
{
public:
    explicit TextLineSource(std::string text)
        : m_text(std::move(text))
    {
    }
    bool next(std::string &line, bool &tooLong) override;

private:
    std::string m_text;
    std::size_t m_at = 0;
};

// Where the plan commands (veradine-cli plan ...) read and write their files: the file system
// (and standard input for "-") unless the caller gives another store, as the fuzzer does.
class PlanFiles
{
public:
    virtual ~PlanFiles() = default;
    // The whole content of the file, or why not (ErrorCode::FileNotRead); "-" is standard input.
    virtual Result<std::string> read(const std::string &path) = 0;
    // The content as the file's, written aside and renamed over it (ErrorCode::FileNotWritten).
    virtual std::optional<Error> write(const std::string &path, std::string_view content) = 0;
    virtual bool exists(const std::string &path) = 0;
};

struct Environment
{
    OutputBuffer *out = nullptr;
    OutputBuffer *err = nullptr;
    LineSource *input = nullptr; // read for "-"; none: "-" gives no lines
    bool terminal = false; // standard output is a terminal (colour, unless NO_COLOR or --no-color)
    bool noColorVariable = false; // NO_COLOR is set
    // A listing may have at most 2^maxListExponent lines (the fuzzer lowers it to stay quick).
    int maxListExponent = 32;
    PlanFiles *files = nullptr; // none: the file system
};

// args[0] is the program's name. Returns the exit status; the outputs are flushed.
int run(const std::vector<std::string> &args, Environment &env);

} // namespace veradine::cli
