// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The command line's output buffer and its line sources.

#include "cli.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace veradine::cli {

namespace {

constexpr std::size_t OutputBufferSize = 128 * 1024;

} // namespace

Output::Output(int fd, bool capture)
    : m_fd(fd)
    , m_capture(capture)
    , m_buffer(OutputBufferSize)
{
}

Output::~Output()
{
    flush();
}

char *Output::room(std::size_t n)
{
    if (m_buffer.size() - m_used < n) {
        flush();
        if (m_buffer.size() < n)
            m_buffer.resize(n);
    }
    return m_buffer.data() + m_used;
}

void Output::put(std::string_view text)
{
    while (!text.empty()) {
        if (m_used == m_buffer.size())
            flush();
        const std::size_t n = std::min(text.size(), m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, text.data(), n);
        m_used += n;
        text.remove_prefix(n);
    }
}

void Output::put(char ch)
{
    if (m_used == m_buffer.size())
        flush();
    m_buffer[m_used++] = ch;
}

void Output::flush()
{
    const std::size_t used = m_used;
    m_used = 0;
    if (m_closed || used == 0)
        return;
    if (m_capture) {
        m_captured.append(m_buffer.data(), used);
        return;
    }
    if (m_fd < 0)
        return;
    std::size_t done = 0;
    while (done < used) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, used - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // EPIPE (the reader has gone) or a full disk: nothing more can be written.
            m_closed = true;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

bool FdLineSource::fill()
{
    m_begin = m_end = 0;
    if (m_eof)
        return false;
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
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

// Appends the piece of a line to line, at most up to MaxLineLength characters.
void appendCapped(std::string &line, bool &tooLong, const char *piece, std::size_t size)
{
    if (tooLong)
        return;
    const std::size_t space = MaxLineLength - line.size();
    if (size > space) {
        line.append(piece, space);
        tooLong = true;
    } else {
        line.append(piece, size);
    }
}

void dropCarriageReturn(std::string &line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

} // namespace

bool FdLineSource::next(std::string &line, bool &tooLong)
{
    line.clear();
    tooLong = false;
    bool any = false;
    for (;;) {
        if (m_begin == m_end && !fill()) {
            dropCarriageReturn(line);
            return any;
        }
        any = true;
        const char *start = m_buffer.data() + m_begin;
        const std::size_t available = m_end - m_begin;
        const auto *newline = static_cast<const char *>(std::memchr(start, '\n', available));
        const std::size_t take = newline ? static_cast<std::size_t>(newline - start) : available;
        appendCapped(line, tooLong, start, take);
        m_begin += take;
        if (newline) {
            ++m_begin;
            dropCarriageReturn(line);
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
    dropCarriageReturn(line);
    return true;
}

} // namespace veradine::cli
