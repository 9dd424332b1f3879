// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// libFuzzer target: veradine-cli's argument and line parsing and every mode behind them, run in
// process through cli::run() on arguments and standard input taken from the fuzzer's bytes. The
// plan subcommands read and write files in memory (two plans, "p" and "q", and a table "t"), never
// on the disk.
//
// Input: the arguments separated by NUL bytes, then (after the first 0x01 byte, if any) the text
// of standard input. Listings are capped at 2^10 lines so that a run stays quick. Checked beside
// "no crash, no hang": the exit status is 0, 1 or 2; statuses 1 and 2 come with a message, 0 without;
// a JSON answer is one complete JSON array (or, from a plan subcommand, object) of valid UTF-8 (checked by the small
// reader below, which knows RFC 8259 and nothing of the program).

#include "cli.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A strict reader of one JSON value (RFC 8259), for checking alone.
class JsonCheck
{
public:
    explicit JsonCheck(std::string_view text)
        : m_text(text)
    {
    }
    // Whether the whole text is one array or object (with blanks around it).
    bool wholeValue()
    {
        blanks();
        if ((peek() != '[' && peek() != '{') || !value(0))
            return false;
        blanks();
        return m_at == m_text.size();
    }

private:
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    void blanks()
    {
        while (m_at < m_text.size()
               && (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\t' || m_text[m_at] == '\r'))
            ++m_at;
    }
    bool literal(std::string_view word)
    {
        if (m_text.substr(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }
    bool value(int depth)
    {
        if (depth > 64)
            return false;
        blanks();
        switch (peek()) {
        case '[':
            return list(depth, ']');
        case '{':
            return list(depth, '}');
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }
    bool list(int depth, char close)
    {
        ++m_at;
        blanks();
        if (peek() == close) {
            ++m_at;
            return true;
        }
        for (;;) {
            if (close == '}') {
                blanks();
                if (peek() != '"' || !string())
                    return false;
                blanks();
                if (peek() != ':')
                    return false;
                ++m_at;
            }
            if (!value(depth + 1))
                return false;
            blanks();
            if (peek() == close) {
                ++m_at;
                return true;
            }
            if (peek() != ',')
                return false;
            ++m_at;
        }
    }
    bool string()
    {
        ++m_at;
        while (m_at < m_text.size()) {
            const auto ch = static_cast<unsigned char>(m_text[m_at]);
            if (ch == '"') {
                ++m_at;
                return true;
            }
            if (ch < 0x20)
                return false;
            if (ch == '\\') {
                const char next = m_at + 1 < m_text.size() ? m_text[m_at + 1] : '\0';
                if (next == 'u') {
                    for (std::size_t i = 2; i < 6; ++i) {
                        const char hex = m_at + i < m_text.size() ? m_text[m_at + i] : '\0';
                        if (!std::isxdigit(static_cast<unsigned char>(hex)))
                            return false;
                    }
                    m_at += 6;
                    continue;
                }
                if (std::string_view("\"\\/bfnrt").find(next) == std::string_view::npos || next == '\0')
                    return false;
                m_at += 2;
                continue;
            }
            if (ch < 0x80) {
                ++m_at;
                continue;
            }
            if (!utf8())
                return false;
        }
        return false;
    }
    bool utf8()
    {
        const auto lead = static_cast<unsigned char>(m_text[m_at]);
        const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || lead > 0xF4 || m_at + length > m_text.size())
            return false;
        unsigned code = lead & (0xFFu >> (length + 1));
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(m_text[m_at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const unsigned least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        m_at += length;
        return true;
    }
    bool number()
    {
        const std::size_t start = m_at;
        if (peek() == '-')
            ++m_at;
        if (peek() == '0') {
            ++m_at;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9')
                ++m_at;
        } else {
            return false;
        }
        if (peek() == '.') {
            ++m_at;
            if (!(peek() >= '0' && peek() <= '9'))
                return false;
            while (peek() >= '0' && peek() <= '9')
                ++m_at;
        }
        return m_at > start;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

// The files of the plan subcommands, in memory; "-" is the fuzzer's standard input.
class MemoryFiles final : public veradine::cli::PlanFiles
{
public:
    explicit MemoryFiles(std::string input)
        : m_input(std::move(input))
    {
        const std::string plan =
            "{\"format\": \"veradine-plan\", \"version\": 1,\n"
            "\"settings\": {\"name\": \"Lab\", \"hostRule\": \"standard\"},\n"
            "\"blocks\": [\n"
            "{\"prefix\": \"10.0.0.0/16\", \"name\": \"Lab\", \"status\": \"container\"},\n"
            "{\"prefix\": \"10.0.0.0/24\", \"parent\": \"10.0.0.0/16\", \"name\": \"a\", \"vlan\": 10},\n"
            "{\"prefix\": \"2001:db8::/32\", \"status\": \"container\"}\n"
            "]}\n";
        m_files["p"] = plan;
        m_files["q"] = plan;
        m_files["t"] = "prefix,status\n10.0.1.0/24,active\n10.0.0.0/25,reserved\n";
    }
    veradine::Result<std::string> read(const std::string &path) override
    {
        if (path == "-")
            return m_input;
        const auto it = m_files.find(path);
        if (it == m_files.end())
            return veradine::Error(veradine::ErrorCode::FileNotRead, 0, {path, "no such file"});
        return it->second;
    }
    std::optional<veradine::Error> write(const std::string &path, std::string_view content) override
    {
        if (m_files.size() > 16 && !m_files.count(path))
            return veradine::Error(veradine::ErrorCode::FileNotWritten, 0, {path, "no room"});
        m_files[path] = std::string(content);
        return std::nullopt;
    }
    bool exists(const std::string &path) override { return m_files.count(path) != 0; }

private:
    std::string m_input;
    std::map<std::string, std::string> m_files;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const std::size_t split = bytes.find('\x01');
    const std::string arguments = bytes.substr(0, split);
    const std::string input = split == std::string::npos ? std::string() : bytes.substr(split + 1);

    std::vector<std::string> args{"veradine-cli"};
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = arguments.find('\0', start);
        args.push_back(arguments.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }

    using namespace veradine;
    using namespace veradine::cli;
    std::string outText, errText;
    int status = 0;
    {
        OutputBuffer out(OutputBuffer::appendTo(outText));
        OutputBuffer err(OutputBuffer::appendTo(errText));
        TextLineSource lines(input);
        MemoryFiles files(input);
        Environment env;
        env.files = &files;
        env.out = &out;
        env.err = &err;
        env.input = &lines;
        env.maxListExponent = 10;
        status = run(args, env);
    }

    if (status != ExitOk && status != ExitInvalidInput && status != ExitUsage)
        std::abort();
    if ((status == ExitOk) != errText.empty()) {
        std::fprintf(stderr, "status %d with messages \"%s\"\n", status, errText.c_str());
        std::abort();
    }
    if (status != ExitUsage && !outText.empty() && (outText.front() == '[' || outText.front() == '{')
        && !JsonCheck(outText).wholeValue()) {
        std::fprintf(stderr, "not one JSON value: %s\n", outText.c_str());
        std::abort();
    }
    return 0;
}
