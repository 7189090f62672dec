/*
 * Takes a descriptor number and a token from descriptor 3, then sends each report line to that
 * descriptor behind the token and a tab. The channel is -1 before a successful handover and again
 * after a failed write, and reports then do nothing, so openReportChannel has to come before the
 * first report.
 */
#include "patchvalidate/ReportChannel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

int channel = -1;
bool lost = false;
char token[64] = {};

void writeAll(const char* text, std::size_t size)
{
    while (channel >= 0 && size > 0) {
        const ssize_t n = write(channel, text, size);
        if (n <= 0) {
            channel = -1;
            lost = true;
            return;
        }
        text += n;
        size -= std::size_t(n);
    }
}

} // namespace

void openReportChannel()
{
    char handOver[96] = {};
    std::size_t size = 0;
    // Stops after 95 bytes, which leaves the last zero in place for sscanf.
    while (size + 1 < sizeof handOver) {
        const ssize_t n = read(3, handOver + size, 1);
        if (n <= 0 || handOver[size] == '\n')
            break;
        ++size;
    }
    close(3);
    int descriptor = -1;
    if (std::sscanf(handOver, "%d %63s", &descriptor, token) != 2 || descriptor < 0 ||
        fcntl(descriptor, F_SETFD, FD_CLOEXEC) != 0)
        return;
    channel = descriptor;
}

void reportLine(const std::string& line)
{
    const std::string text = std::string(token) + '\t' + line + '\n';
    writeAll(text.data(), text.size());
}

bool reportChannelLost()
{
    return lost;
}

void reportLineFromSignal(const char* line)
{
    // One write, so that the line stays whole beside anything else written meanwhile.
    char text[1024];
    // snprintf gives the length it wanted, not the length it stored: for 2000 wanted, 1023 are
    // written.
    const int size = std::snprintf(text, sizeof text, "%s\t%s\n", token, line);
    if (size > 0)
        writeAll(text, std::min<std::size_t>(std::size_t(size), sizeof text - 1));
}
