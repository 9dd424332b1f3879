// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The command line's sink for a file descriptor and its line sources.

#include "cli.h"

#include "core_text.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace veradine::cli {

OutputBuffer::Sink fileSink(int fd)
{
    return [fd](std::string_view bytes) {
        if (fd < 0)
            return true;
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false; // EPIPE (the reader has gone) or a full disk: nothing more can be written
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    };
}

bool FdLineSource::fill()
{
    m_begin = m_end = 0;
    if (m_eof)
        return false;
    if (!m_buffer)
        m_buffer.reset(new char[BufferSize]);
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.get(), BufferSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_eof = true;
            return false;
        }
        m_end = static_cast<std::size_t>(n);
        return true;
    }
}

namespace {

// The most bytes of a line kept: MaxLineLength characters of up to 4 bytes each, and a CR.
constexpr std::size_t MaxLineBytes = 4 * MaxLineLength + 1;

// Appends a piece of a line, at most up to MaxLineBytes.
void appendCapped(std::string &line, bool &tooLong, const char *piece, std::size_t size)
{
    if (tooLong)
        return;
    const std::size_t space = MaxLineBytes - line.size();
    if (size > space) {
        line.append(piece, space);
        tooLong = true;
    } else {
        line.append(piece, size);
    }
}

// Drops the CR of a CRLF line end, then judges the length in characters.
void finish(std::string &line, bool &tooLong)
{
    if (!tooLong && !line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > MaxLineLength && characterCount(line) > MaxLineLength) {
        line.resize(byteOffsetOfCharacter(line, MaxLineLength));
        tooLong = true;
    }
}

} // namespace

bool FdLineSource::next(std::string &line, bool &tooLong)
{
    line.clear();
    tooLong = false;
    bool any = false;
    for (;;) {
        if (m_begin == m_end && !fill()) {
            finish(line, tooLong);
            return any;
        }
        any = true;
        const char *start = m_buffer.get() + m_begin;
        const std::size_t available = m_end - m_begin;
        const auto *newline = static_cast<const char *>(std::memchr(start, '\n', available));
        const std::size_t take = newline ? static_cast<std::size_t>(newline - start) : available;
        appendCapped(line, tooLong, start, take);
        m_begin += take;
        if (newline) {
            ++m_begin;
            finish(line, tooLong);
            return true;
        }
    }
}

bool TextLineSource::next(std::string &line, bool &tooLong)
{
    line.clear();
    tooLong = false;
    if (m_at >= m_text.size())
        return false;
    const std::size_t newline = m_text.find('\n', m_at);
    const std::size_t end = newline == std::string::npos ? m_text.size() : newline;
    appendCapped(line, tooLong, m_text.data() + m_at, end - m_at);
    m_at = end + 1;
    finish(line, tooLong);
    return true;
}

} // namespace veradine::cli
