/*
 * Exercises whole-file reads and writes on real files in temporary directories. Contents go out
 * through WriteWholeFile and come back through ReadWholeFile, while directory listings show
 * whether a write left anything extra behind. Failures are provoked with a file size limit, a
 * directory in place of the file and an absent parent directory, with the log captured to count
 * lines. The limit applies to the whole process, so it is held just around the write under test.
 */
#include "platform/storage/file_io.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include "platform/system/log.h"
#include "platform/system/scoped_temp_directory.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

// Every name in `directory`, to catch temporary files left behind.
std::vector<std::string> Names(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so sorting is what lets two listings be compared with
    // ==.
    std::sort(names.begin(), names.end());
    return names;
}

// Lowers the file size limit so writes fail as on a full disk; restored on scope exit.
class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        // Going past the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write call returns an error instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit goes down: an ordinary process could not raise a lowered hard limit
        // again in the destructor.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(FileIo, WriteThenReadReturnsTheExactBytes) {
    testing::ScopedTempDirectory directory;
    fs::path file = directory.Path() / "data.bin";
    // The length 14 counts the embedded zero byte; without it the string would end after "binary".
    const std::string contents[] = {
        std::string("binary\0bytes\xff\n", 14), "",
        std::string(300000, 'z'),  // larger than one read chunk
    };
    for (const std::string& content : contents) {
        ASSERT_TRUE(WriteWholeFile(file, content));
        std::optional<std::string> read = ReadWholeFile(file);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, content);
    }
    EXPECT_EQ(Names(directory.Path()), std::vector<std::string>{"data.bin"});
}

TEST(FileIo, ReadingMissingFileOrDirectoryGivesNothingAndOneLogLine) {
    testing::ScopedTempDirectory directory;
    for (const fs::path& path : {directory.Path() / "missing", directory.Path()}) {
        ScopedLogCapture capture;
        EXPECT_FALSE(ReadWholeFile(path).has_value()) << path;
        EXPECT_EQ(capture.Lines().size(), 1u) << path;
    }

    ScopedLogCapture capture;
    std::error_code error;
    EXPECT_FALSE(ReadWholeFile(directory.Path() / "missing", error).has_value());
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(FileIo, FailedWriteLeavesOldFileAndNoTemporaryFile) {
    struct Case {
        const char* name;
        bool diskFull;
        std::function<fs::path(const fs::path&)> prepare;  // returns the target to write
    };
    const Case cases[] = {
        {"disk full", true,
         [](const fs::path& dir) {
             EXPECT_TRUE(WriteWholeFile(dir / "target", "old content"));
             return dir / "target";
         }},
        {"target is a directory", false,
         [](const fs::path& dir) {
             fs::create_directory(dir / "target");
             return dir / "target";
         }},
        {"missing directory", false, [](const fs::path& dir) { return dir / "absent" / "target"; }},
    };
    for (const Case& c : cases) {
        testing::ScopedTempDirectory directory;
        fs::path target = c.prepare(directory.Path());
        std::vector<std::string> before = Names(directory.Path());
        std::error_code error;
        std::optional<std::string> oldContent = ReadWholeFile(target, error);

        ScopedLogCapture capture;
        bool written;
        {
            std::optional<ScopedFileSizeLimit> limit;
            // The 65536 bytes written below cross the 4096 limit, while the 11 bytes of old
            // content were stored before it applied.
            if (c.diskFull) limit.emplace(4096);
            written = WriteWholeFile(target, std::string(65536, 'n'));
        }
        EXPECT_FALSE(written) << c.name;
        EXPECT_EQ(capture.Lines().size(), 1u) << c.name;
        EXPECT_EQ(Names(directory.Path()), before) << c.name;
        // oldContent holds "old content" in the disk full case and is nullopt for the other two,
        // so a target that could not be read before must stay unreadable.
        EXPECT_EQ(ReadWholeFile(target, error), oldContent) << c.name;
    }
}

}  // namespace
}  // namespace lr
