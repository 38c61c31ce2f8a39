/*
 * Checks where the data and cache directories end up: an override comes first, then an absolute
 * XDG variable, then a path under HOME. The fixture points HOME into a fresh temporary directory
 * and clears both XDG variables, so no test touches the user's real directories. Environment,
 * overrides and current directory belong to the whole process, so what a test changes there has to
 * be put back before the next one runs.
 */
#include "platform/system/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/system/log.h"
#include "platform/system/scoped_temp_directory.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

// The two directories differ only in these details, so every test runs over both.
struct DirectoryCase {
    // Labels failures, and keeps the two override directories apart where a test sets both.
    const char* name;
    const char* xdgVariable;
    const char* homeRelative;
    fs::path (*get)();
    void (*set)(fs::path);
};

const DirectoryCase kDirectories[] = {
    {"data", "XDG_DATA_HOME", ".local/share", DataDirectory, SetDataDirectory},
    {"cache", "XDG_CACHE_HOME", ".cache", CacheDirectory, SetCacheDirectory},
};

class Paths : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown can unset it again.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        // Nothing creates this directory here, so the lookups have to make the missing parents as
        // well.
        setenv("HOME", (root_.Path() / "home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CACHE_HOME");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        // An empty path drops the override; one left behind would win over the variables the next
        // test sets.
        SetDataDirectory({});
        SetCacheDirectory({});
    }

    testing::ScopedTempDirectory root_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(Paths, FollowXdgVariableAndCreateTheDirectory) {
    for (const DirectoryCase& c : kDirectories) {
        setenv(c.xdgVariable, (root_.Path() / "xdg").c_str(), 1);
        fs::path directory = c.get();
        EXPECT_EQ(directory, root_.Path() / "xdg" / "lanerush") << c.name;
        EXPECT_TRUE(fs::is_directory(directory)) << c.name;
    }
}

TEST_F(Paths, FallBackToHomeWhenXdgVariableIsUnsetEmptyOrRelative) {
    for (const DirectoryCase& c : kDirectories) {
        fs::path expected = root_.Path() / "home" / c.homeRelative / "lanerush";
        // The cast gives the list one element type: a bare nullptr next to string literals would
        // not compile.
        for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
            if (value)
                setenv(c.xdgVariable, value, 1);
            else
                unsetenv(c.xdgVariable);
            EXPECT_EQ(c.get(), expected) << c.name << " with " << (value ? value : "(unset)");
        }
        EXPECT_TRUE(fs::is_directory(expected)) << c.name;
        // A relative value that was used after all would have left this directory in the current
        // one.
        EXPECT_FALSE(fs::exists("relative")) << c.name;
    }
}

TEST_F(Paths, OverrideWinsAndEmptyOverrideRestoresTheDefault) {
    for (const DirectoryCase& c : kDirectories) {
        setenv(c.xdgVariable, (root_.Path() / "xdg").c_str(), 1);
        c.set(root_.Path() / "chosen" / c.name);
        EXPECT_EQ(c.get(), root_.Path() / "chosen" / c.name) << c.name;
        EXPECT_TRUE(fs::is_directory(root_.Path() / "chosen" / c.name)) << c.name;

        // The XDG variable is still set, so dropping the override leads back to it and not to
        // HOME.
        c.set({});
        EXPECT_EQ(c.get(), root_.Path() / "xdg" / "lanerush") << c.name;
    }
}

TEST_F(Paths, RelativeOverrideIsAnchoredWhenSet) {
    fs::path start = fs::current_path();
    // The current directory is moved only while the overrides are set and is restored before they
    // are read. A path resolved on reading would land under the starting directory instead.
    fs::current_path(root_.Path());
    for (const DirectoryCase& c : kDirectories) c.set(fs::path("rel") / c.name);
    fs::current_path(start);
    for (const DirectoryCase& c : kDirectories) {
        EXPECT_EQ(c.get(), root_.Path() / "rel" / c.name) << c.name;
    }
}

TEST_F(Paths, DirectoryThatCannotBeMadeIsReportedOnceAndStillReturned) {
    // A regular file cannot have children, so creating "lanerush" beneath it fails whatever the
    // permissions are.
    std::ofstream(root_.Path() / "file") << "in the way";
    for (const DirectoryCase& c : kDirectories) {
        setenv(c.xdgVariable, (root_.Path() / "file").c_str(), 1);
        // Each case has its own capture, so the single line expected below covers both lookups of
        // one directory.
        ScopedLogCapture capture;
        EXPECT_EQ(c.get(), root_.Path() / "file" / "lanerush") << c.name;
        EXPECT_EQ(c.get(), root_.Path() / "file" / "lanerush") << c.name;
        ASSERT_EQ(capture.Lines().size(), 1u) << c.name;
        EXPECT_NE(capture.Lines()[0].find("lanerush"), std::string::npos);
    }
}

}  // namespace
}  // namespace lr
