/*
 * Runs readRegularFile over a scratch folder holding a plain file, an empty one, a link, a pipe, a
 * folder and a socket, and also over a device and a missing name. A table gives each path a byte
 * limit and either the bytes expected or a piece of the reason for refusal, and one loop checks
 * them all.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "files/RegularFile.h"

namespace {

// Every kind of name a user can give, each refused for what it is, none blocking:
// a FIFO without a writer would hang a plain open for ever.
TEST(RegularFile, OnlyRegularFilesAreReadAndNothingBlocks) {
    char pattern[] = "/tmp/lab-files-test.XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    std::ofstream(dir + "/plain") << "four";
    std::ofstream(dir + "/empty");
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    ::mkdir((dir + "/folder.obj").c_str(), 0700);
    ASSERT_EQ(::symlink((dir + "/plain").c_str(), (dir + "/link").c_str()), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir + "/sock";
    // copy() adds no terminator; stopping one byte short of the zeroed array leaves its last byte
    // as one.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string path;
        std::uint64_t limit;
        const char* reason;  // empty: read
        std::string bytes;
    };
    // The file "plain" holds 4 bytes, so a limit of 100 lets it through and a limit of 3 refuses
    // it.
    const Case cases[] = {
        {dir + "/plain", 100, "", "four"},
        {dir + "/link", 100, "", "four"},
        {dir + "/empty", 100, "", ""},
        {dir + "/plain", 3, "is larger than 3 bytes", ""},
        {dir + "/fifo", 100, "is a named pipe, not a file", ""},
        {dir + "/folder.obj", 100, "is a folder, not a file", ""},
        {"/dev/zero", 100, "is a device, not a file", ""},
        {socketPath, 100, "cannot open the file", ""},
        {dir + "/missing", 100, "cannot open the file: No such file or directory", ""},
    };
    for (const Case& c : cases) {
        std::string bytes, reason;
        const bool read = readRegularFile(c.path, c.limit, bytes, reason);
        // An empty reason stands for success, so the empty file must count as read and not as a
        // failure.
        EXPECT_EQ(read, std::string(c.reason).empty()) << c.path << ": " << reason;
        if (read)
            EXPECT_EQ(bytes, c.bytes) << c.path;
        else
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.path << ": " << reason;
    }
    ::close(sock);
    std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
