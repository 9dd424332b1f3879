// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The command line, veradine-cli, as a function: run() reads the arguments (getopt_long), the
// inputs (from the arguments, or one per line from a LineSource for "-"), answers each on an
// Output and reports each bad one on the error Output, and returns the exit status. Nothing here
// ends the process, so a fuzzer or a test can call run() again and again.

#include <QByteArray>

#include <string>
#include <string_view>
#include <vector>

namespace veradine::cli {

// The exit statuses.
constexpr int ExitOk = 0; // every input answered (also when the reader closed the pipe early)
constexpr int ExitInvalidInput = 1; // at least one input was invalid; every valid one was answered
constexpr int ExitUsage = 2; // the arguments themselves were wrong: nothing was answered

// Where lines are written: a large buffer, handed to write(2) whenever it is full. A closed pipe
// (EPIPE) or any other write error marks the output as closed: nothing more is written, and the
// caller stops producing as soon as it sees closed().
class Output
{
public:
    // fd -1 discards everything (the fuzzer); capture keeps everything in text() instead (tests).
    explicit Output(int fd, bool capture = false);
    ~Output();
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    // Room for at least n more bytes at the returned pointer; commit(end) takes what was written.
    char *room(std::size_t n);
    void commit(char *end) { m_used = static_cast<std::size_t>(end - m_buffer.data()); }

    void put(std::string_view text);
    void put(const char *text) { put(std::string_view(text)); }
    void put(char ch);
    void put(const QByteArray &text) { put(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))); }
    void flush();

    bool closed() const { return m_closed; }
    const std::string &text() const { return m_captured; }

private:
    int m_fd;
    bool m_capture;
    bool m_closed = false;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    std::string m_captured;
};

// The lines of standard input (or of a text, for tests and the fuzzer), without their line breaks.
class LineSource
{
public:
    virtual ~LineSource() = default;
    // The next line; false at the end. A line longer than MaxLineLength is cut there, its rest
    // skipped, and tooLong set.
    virtual bool next(std::string &line, bool &tooLong) = 0;
};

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
    int m_fd;
    std::vector<char> m_buffer = std::vector<char>(64 * 1024);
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

struct Environment
{
    Output *out = nullptr;
    Output *err = nullptr;
    LineSource *input = nullptr; // read for "-"; none: "-" gives no lines
    bool terminal = false; // standard output is a terminal (colour, unless NO_COLOR or --no-color)
    bool noColorVariable = false; // NO_COLOR is set
    // A listing may have at most 2^maxListExponent lines (the fuzzer lowers it to stay quick).
    int maxListExponent = 32;
};

// args[0] is the program's name. Returns the exit status; the outputs are flushed.
int run(const std::vector<std::string> &args, Environment &env);

} // namespace veradine::cli
