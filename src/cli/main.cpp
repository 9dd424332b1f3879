// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// veradine-cli: the subnet calculator for scripts and servers (see packaging/veradine-cli.1).

#include "cli.h"

#include <csignal>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char **argv)
{
    // A reader that goes away (veradine-cli ... | head) shows up as EPIPE on write: the output
    // stops there at once, and the program ends quietly with the status of what it answered.
    std::signal(SIGPIPE, SIG_IGN);

    using namespace veradine;
    using namespace veradine::cli;
    OutputBuffer out(fileSink(STDOUT_FILENO));
    OutputBuffer err(fileSink(STDERR_FILENO), 4096);
    FdLineSource input(STDIN_FILENO);
    Environment env;
    env.out = &out;
    env.err = &err;
    env.input = &input;
    env.terminal = isatty(STDOUT_FILENO) == 1;
    const char *noColor = std::getenv("NO_COLOR");
    env.noColorVariable = noColor != nullptr && *noColor != '\0';
    return run(std::vector<std::string>(argv, argv + argc), env);
}
