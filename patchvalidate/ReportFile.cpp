/*
 * Replaces regular files through a temporary file and a rename, and reads whole files into a
 * string. Both functions give an empty string on success and a reason otherwise. failure() reads
 * errno when it is called, so it has to run before any other call that could change errno.
 */
#include "patchvalidate/ReportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr mode_t readableByAll = 0644;

std::string failure(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

std::string writeDirectly(const std::string& path, const std::string& text)
{
    // Neither creates nor truncates: the path is known to exist, and a rename would put a plain
    // file where the device or pipe was.
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return failure("cannot open it");
    const bool written = writeAll(fd, text);
    // close may change errno, so the write's own error is kept and put back when the write was
    // what failed.
    const int error = errno;
    if (close(fd) != 0 || !written) {
        errno = written ? errno : error;
        return failure("cannot write it");
    }
    return {};
}

} // namespace

std::string writeWholeFile(const std::string& path, const std::string& text)
{
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return "it is a folder";
        if (!S_ISREG(status.st_mode))
            return writeDirectly(path, text);
    }
    // "out.json" becomes "out.json.XXXXXX": in the same folder, so that the rename stays within
    // one file system. mkostemp overwrites the X's in place and needs a writable array that ends
    // in a zero.
    std::vector<char> temporary(path.begin(), path.end());
    const std::string suffix = ".XXXXXX";
    temporary.insert(temporary.end(), suffix.begin(), suffix.end());
    temporary.push_back('\0');
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failure("cannot create a file beside it");
    std::string error;
    // Each step runs only if the ones before it succeeded. fsync comes before the rename, so the
    // new name does not point at data that has yet to reach the disk.
    if (fchmod(fd, readableByAll) != 0)
        error = failure("cannot make it readable");
    else if (!writeAll(fd, text))
        error = failure("cannot write it");
    else if (fsync(fd) != 0)
        error = failure("cannot flush it");
    if (close(fd) != 0 && error.empty())
        error = failure("cannot close it");
    if (error.empty() && rename(temporary.data(), path.c_str()) != 0)
        error = failure("cannot put it in place");
    if (!error.empty())
        unlink(temporary.data());
    return error;
}

std::string readWholeFile(const std::string& path, std::string& contents)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure("cannot open it");
    struct stat status {};
    // Linux opens a folder for reading without complaint and fails only at the read.
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        close(fd);
        return "it is a folder";
    }
    contents.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const std::string error = failure("cannot read it");
            close(fd);
            return error;
        }
        if (n == 0)
            break;
        contents.append(buffer, std::size_t(n));
    }
    close(fd);
    return {};
}
