// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// libFuzzer target: veradine-cli's argument and line parsing and every mode behind them, run in
// process through cli::run() on arguments and standard input taken from the fuzzer's bytes.
//
// Input: the arguments separated by NUL bytes, then (after the first 0x01 byte, if any) the text
// of standard input. Listings are capped at 2^10 lines so that a run stays quick. Checked beside
// "no crash, no hang": the exit status is 0, 1 or 2; statuses 1 and 2 come with a message, 0 without;
// a JSON answer is one complete JSON array.

#include "cli.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

    using namespace veradine::cli;
    Output out(-1, true);
    Output err(-1, true);
    TextLineSource lines(input);
    Environment env;
    env.out = &out;
    env.err = &err;
    env.input = &lines;
    env.maxListExponent = 10;
    const int status = run(args, env);

    if (status != ExitOk && status != ExitInvalidInput && status != ExitUsage)
        std::abort();
    if ((status == ExitOk) != err.text().empty()) {
        std::fprintf(stderr, "status %d with messages \"%s\"\n", status, err.text().c_str());
        std::abort();
    }
    if (status != ExitUsage && !out.text().empty() && out.text().front() == '[') {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(out.text()), &error);
        if (error.error != QJsonParseError::NoError || !document.isArray()) {
            std::fprintf(stderr, "not one JSON array: %s\n", out.text().c_str());
            std::abort();
        }
    }
    return 0;
}
