/*
 * Drives PreferenceStore through its file: values are set, the store is closed, flushed or left to
 * write by itself, and a second store then loads the same path to show what reached the disk.
 * Other tests plant damaged, outdated or leftover files first and check what loading makes of
 * them, including the copies put aside and the number of log lines. Several tests rely on the
 * destructor to write pending changes, so the scopes around the stores are part of the test. The
 * file size limit, the signal handlers and the clock override are process-wide and are put back
 * after use.
 */
#include "platform/storage/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include "platform/storage/file_io.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "platform/system/paths.h"
#include "platform/system/scoped_temp_directory.h"

namespace lr {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class PreferenceStoreTest : public ::testing::Test {
  protected:
    // Each call loads the file anew into an independent store. To test persistence, the earlier
    // store must be destroyed or flushed first, or its changes may not be on disk yet.
    std::unique_ptr<PreferenceStore> Open() { return std::make_unique<PreferenceStore>(file_); }

    // What a fresh load of the file holds for `key`, or -1 when absent.
    int IntOnDisk(std::string_view key) {
        // Loading a separate store bypasses the values held in memory by the store under test. A
        // stored -1 would look the same as an absent key, so callers check for other numbers.
        PreferenceStore reader(file_);
        return reader.GetInt(key, -1);
    }

    std::vector<fs::path> AsideFiles() {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(directory_.Path())) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Must stay above file_, whose initializer calls Path(): members are initialized in
    // declaration order.
    testing::ScopedTempDirectory directory_;
    fs::path file_ = directory_.Path() / "preferences.json";
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopenExactly) {
    const int ints[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // These are values that careless number formatting loses: the smallest denormal, infinity, and
    // 1/3, which needs nine significant digits. The literal 16777217.0f is already rounded to
    // 16777216 when compiled, since a float has 24 bits of precision.
    const float floats[] = {0.1f,
                            -3.5e-20f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            16777217.0f,
                            std::numeric_limits<float>::infinity(),
                            1.0f / 3.0f};
    // The text includes JSON punctuation, a number and a whole JSON entry, which must come back as
    // plain strings. The length 10 keeps the part after the embedded zero byte.
    const std::string strings[] = {"",
                                   "Jürgen 🚗 Ñandú",
                                   "quote \" backslash \\ newline \n tab \t",
                                   "-9223372036854775808",
                                   std::string("nul\0inside", 10),
                                   "{\"int\":5}"};
    {
        auto store = Open();
        for (size_t i = 0; i < std::size(ints); ++i)
            store->SetInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i)
            store->SetFloat("float" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(strings); ++i)
            store->SetString("string" + std::to_string(i), strings[i]);
        // NaN is unequal even to itself, so it stays out of the array compared with EXPECT_EQ and
        // is checked with isnan.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetInt("BESTSCORE", 12);
        store->SetString("ключ ✓", "key in UTF-8");
    }
    // The first store was closed without Save or Flush, so these values depend on its destructor
    // having written them.
    auto store = Open();
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(store->GetInt("int" + std::to_string(i)), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(store->GetFloat("float" + std::to_string(i)), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store->GetString("string" + std::to_string(i)), strings[i]);
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetString("ключ ✓"), "key in UTF-8");

    // The file stays readable by people: one typed entry a line.
    std::optional<std::string> text = ReadWholeFile(file_);
    ASSERT_TRUE(text.has_value());
    // The newline and indent before the entry and the comma and newline after it prove that it has
    // a line of its own. The float check below wants 0.1, not the longer 0.10000000149 that the
    // same float would give as a double.
    EXPECT_THAT(*text, ::testing::HasSubstr("\n    \"BESTSCORE\": {\"int\":12},\n"));
    EXPECT_THAT(*text, ::testing::HasSubstr("\"float0\": {\"float\":0.1}"));
}

TEST_F(PreferenceStoreTest, WrongTypeIsConvertedWhenExactOtherwiseTheDefaultApplies) {
    auto store = Open();
    store->SetInt("int", 5);
    store->SetInt("bigInt", 16777217);  // no float holds it
    store->SetFloat("float", 2.5f);
    store->SetFloat("BESTSCORE", 179.0f);
    store->SetFloat("huge", 3e9f);
    store->SetString("string", "7");

    ScopedLogCapture log;
    // Two keys are each read twice. Logging every conversion would give four lines instead of the
    // two expected below.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(store->GetFloat("int", 9.5f), 5.0f);
        EXPECT_EQ(store->GetInt("BESTSCORE", 0), 179);
    }
    EXPECT_EQ(log.Lines().size(), 2u);  // once per converted key, however often it is read
    // A refused conversion returns the caller's default, not a near value: 16777217 does not
    // become 16777216, 2.5 is not cut to 2, and 3e9 is above the int maximum of 2147483647. Text
    // is not parsed, so "7" does not read as 7. None of these reads adds a log line.
    EXPECT_EQ(store->GetFloat("bigInt", 9.5f), 9.5f);
    EXPECT_EQ(store->GetInt("float", 3), 3);
    EXPECT_EQ(store->GetInt("huge", 3), 3);
    EXPECT_EQ(store->GetString("int", "def"), "def");
    EXPECT_EQ(store->GetInt("string", 4), 4);
    EXPECT_EQ(store->GetFloat("string", 1.5f), 1.5f);
    EXPECT_EQ(store->GetInt("missing", 6), 6);
    EXPECT_EQ(store->GetString("missing", "none"), "none");
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(log.Lines().size(), 2u);

    store->SetString("int", "now text");  // a set replaces a value of another type
    EXPECT_EQ(store->GetInt("int", -2), -2);
    EXPECT_EQ(store->GetString("int"), "now text");
}

TEST_F(PreferenceStoreTest, DeletedKeysStayDeletedAfterReopen) {
    {
        auto store = Open();
        store->SetInt("keep", 1);
        store->SetInt("drop", 2);
        store->DeleteKey("drop");
        store->DeleteKey("never there");
        EXPECT_FALSE(store->HasKey("drop"));
        EXPECT_EQ(store->GetInt("drop", 9), 9);
    }
    {
        auto store = Open();
        EXPECT_TRUE(store->HasKey("keep"));
        EXPECT_FALSE(store->HasKey("drop"));
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("keep"));
    }
    // DeleteAll was followed by no explicit save, so the empty state must also have been written
    // when the store closed.
    EXPECT_FALSE(Open()->HasKey("keep"));
}

TEST_F(PreferenceStoreTest, SaveHandsTheWriteToTheWriterAndFlushWaitsForIt) {
    auto store = Open();
    store->SetInt("coins", 250);
    EXPECT_TRUE(store->Save());
    // Save may return before the file is written, so the test polls. The deadline only bounds a
    // failing run; a passing one leaves the loop as soon as 250 is on disk.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (IntOnDisk("coins") != 250 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(IntOnDisk("coins"), 250);

    store->SetInt("coins", 300);
    // Starting with text in the string proves that a successful Flush clears it.
    std::string failure = "left over";
    EXPECT_TRUE(store->Flush(&failure));
    EXPECT_EQ(failure, "");
    EXPECT_EQ(IntOnDisk("coins"), 300);
}

TEST_F(PreferenceStoreTest, ChangeReachesDiskWithoutSave) {
    auto store = Open();
    store->SetInt("coins", 10);
    store->SetInt("coins", 20);  // a burst: the last value must be the one written
    // The store stays open during the wait and neither Save nor Flush is called, so only a write
    // started by the store itself can end this loop early.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (IntOnDisk("coins") != 20 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(IntOnDisk("coins"), 20);
}

// The child sets 100 scores, reports through the pipe and then idles until it is killed. SIGKILL
// runs no destructors, so the final score can only come from a write the store made on its own.
TEST_F(PreferenceStoreTest, ChangeSurvivesProcessKilledShortlyAfter) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // The store is created after the fork because a forked child gets only the calling thread;
        // a background thread started earlier would not exist here.
        PreferenceStore store(file_);
        for (int score = 1; score <= 100; ++score) store.SetInt("BESTSCORE", score);
        char done = 1;
        (void)!write(ready[1], &done, 1);
        for (;;) pause();  // killed by the parent; never returns
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies early. Left
    // open, it would keep the pipe alive and the read would block for good.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    // This is the longest delay allowed between the last change and its arrival on disk. The count
    // starts after the child's message, so slow process startup does not use it up.
    std::this_thread::sleep_for(1500ms);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the child ended by a signal; a normal exit would mean it had left its endless
    // loop.
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(IntOnDisk("BESTSCORE"), 100);
}

TEST_F(PreferenceStoreTest, UnreadableFileIsKeptAsideWithOneLogLineAndDefaultsApply) {
    const std::string contents[] = {
        "{\"version\":1,\"values\":{\"BESTSCORE\":{\"int\":5}",  // cut short
        "",
        "\xff\xfe not text",
        "[1, 2, 3]",
        "{\"version\":2,\"values\":{\"BESTSCORE\":{\"int\":5}}}",
        "{\"values\":{\"BESTSCORE\":{\"int\":5}}}",
    };
    // A fixed time makes the suffix of the file put aside predictable: 12:30:05 on 1 June 2024
    // becomes 20240601-123005.
    FakeClock clock(CivilToSeconds({2024, 6, 1, 12, 30, 5}));
    Clock::Override(&clock);
    for (const std::string& content : contents) {
        // The clock stands still, so each round produces the same aside name. Removing the old one
        // keeps the count of one meaningful.
        for (const fs::path& aside : AsideFiles()) fs::remove(aside);
        ASSERT_TRUE(WriteWholeFile(file_, content));
        {
            ScopedLogCapture capture;
            auto store = Open();
            EXPECT_EQ(capture.Lines().size(), 1u) << content;
            EXPECT_FALSE(store->HasKey("BESTSCORE")) << content;
            EXPECT_EQ(store->GetInt("BESTSCORE", 0), 0) << content;
            // This change is written when the store closes at the end of the scope, which creates
            // the fresh file checked below.
            store->SetInt("coins", 3);
        }
        std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u) << content;
        EXPECT_EQ(aside[0].filename(), "preferences.json.corrupt-20240601-123005");
        EXPECT_EQ(ReadWholeFile(aside[0]), content);
        EXPECT_EQ(IntOnDisk("coins"), 3) << content;  // the store writes a fresh file
    }
    Clock::Override(nullptr);
}

TEST_F(PreferenceStoreTest, MalformedEntriesAreDroppedAndTheRestKept) {
    // Four entries break the rules: "text" has a string under int, "big" exceeds the int range,
    // "two" carries two types and "fraction" is not whole. That leaves "good" and "name", hence 4
    // dropped and 2 kept in the log line.
    const std::string content =
        R"({"version":1,"values":{"good":{"int":3},"text":{"int":"x"},"big":{"int":3000000000},)"
        R"("two":{"int":1,"float":2},"fraction":{"int":1.5},"name":{"string":"Ann"}}})";
    ASSERT_TRUE(WriteWholeFile(file_, content));
    {
        ScopedLogCapture capture;
        auto store = Open();
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_THAT(capture.Lines()[0], ::testing::HasSubstr("4 malformed entries dropped; kept as "
                                                             "preferences.json.corrupt-"));
        EXPECT_THAT(capture.Lines()[0], ::testing::EndsWith("; kept the other 2 values"));
        EXPECT_EQ(store->GetInt("good"), 3);
        EXPECT_EQ(store->GetString("name"), "Ann");
        for (const char* key : {"text", "big", "two", "fraction"})
            EXPECT_FALSE(store->HasKey(key)) << key;
        // The first store is still open here, so its destructor cannot be what rewrote the file.
        EXPECT_EQ(IntOnDisk("good"), 3);  // rewritten cleanly right away
    }
    ASSERT_EQ(AsideFiles().size(), 1u);
    // The copy put aside still has the dropped entries, so nothing from the original is lost.
    EXPECT_EQ(ReadWholeFile(AsideFiles()[0]), content);
}

TEST_F(PreferenceStoreTest, FullDiskKeepsTheOldFileAndTheChangeIsWrittenLater) {
    auto store = Open();
    store->SetString("name", "before");
    ASSERT_TRUE(store->Flush());
    std::optional<std::string> before = ReadWholeFile(file_);
    // At 8192 characters the new document cannot fit under the 1024 byte limit set below, while
    // the one already saved was written without a limit.
    store->SetString("name", std::string(8192, 'a'));
    {
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = 1024;  // as good as a full disk for this file
        auto previousHandler = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limited);
        ScopedLogCapture capture;
        std::string failure;
        EXPECT_FALSE(store->Flush(&failure));
        // Save reports the outcome of the previous write, so it returns false right after the
        // failed Flush.
        EXPECT_FALSE(store->Save());  // the last write failed
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, previousHandler);
        EXPECT_NE(failure.find("write failed"), std::string::npos) << failure;
        EXPECT_EQ(capture.Count(), 0u);  // the caller was told instead
    }
    EXPECT_EQ(ReadWholeFile(file_), before);  // byte for byte
    // The limit is lifted and no value has been set since the failure. Closing the store therefore
    // writes the long name only if the failed change was still marked as pending.
    store.reset();
    EXPECT_EQ(PreferenceStore(file_).GetString("name").size(), 8192u);
}

TEST_F(PreferenceStoreTest, ALastGoodCopyThatCannotBeKeptIsSaidOnceAndSavesGoOn) {
    auto store = Open();
    store->SetInt("BESTSCORE", 1);
    ASSERT_TRUE(store->Flush());
    fs::create_directory(file_.string() + ".bak");  // the copy cannot replace a directory
    ScopedLogCapture log;
    // Each of the three flushes must succeed although the copy cannot be made. The single log line
    // expected afterwards shows that the problem is not reported on every save.
    for (int best = 2; best <= 4; ++best) {
        store->SetInt("BESTSCORE", best);
        ASSERT_TRUE(store->Flush());
    }
    store.reset();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("cannot keep the last good copy"));
    EXPECT_EQ(IntOnDisk("BESTSCORE"), 4);
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadFallsBackToTheLastGoodCopy) {
    using namespace std::string_literals;
    // The cases are a NaN, which JSON does not have, invalid UTF-8 inside a string, a document cut
    // short, and zero bytes. The s suffix keeps all four zeros; a plain literal would convert to
    // an empty string.
    const std::string damage[] = {
        R"({"version":1,"values":{"BESTSCORE":{"int":NaN}}})",
        "{\"version\":1,\"values\":{\"name\":{\"string\":\"A\xff\xfe\"}}}",
        R"({"version":1,"values":{"BESTSCORE":{"int":17},"na)",
        "\0\0\0\0"s,
    };
    for (const std::string& bad : damage) {
        fs::remove(file_);
        fs::remove(file_.string() + ".bak");
        for (const fs::path& aside : AsideFiles()) fs::remove(aside);
        {
            auto store = Open();
            store->SetInt("BESTSCORE", 120);
            store->SetString("name", "Ann");
            ASSERT_TRUE(store->Flush());
            // The first flush stored 120. This one moves that state to the .bak copy and puts 125
            // in the main file, so after the damage 120 is expected. Closing the store must not
            // save again without a change, or the copy would hold 125 as well.
            store->SetInt("BESTSCORE", 125);  // the copy kept beside holds the save before
            ASSERT_TRUE(store->Flush());
        }
        ASSERT_TRUE(fs::exists(file_.string() + ".bak"));
        ASSERT_TRUE(WriteWholeFile(file_, bad));
        {
            ScopedLogCapture log;
            auto store = Open();
            EXPECT_EQ(store->GetInt("BESTSCORE"), 120) << bad;
            EXPECT_EQ(store->GetString("name"), "Ann") << bad;
            ASSERT_EQ(log.Lines().size(), 1u) << bad;
            EXPECT_THAT(log.Lines()[0],
                        ::testing::HasSubstr("restored 2 values from the last good copy "
                                             "preferences.json.bak"));
        }
        ASSERT_EQ(AsideFiles().size(), 1u);
        EXPECT_EQ(ReadWholeFile(AsideFiles()[0]), bad);
        // The restored values are the main file again: the next start reads it quietly.
        ScopedLogCapture log;
        EXPECT_EQ(IntOnDisk("BESTSCORE"), 120);
        EXPECT_EQ(log.Lines().size(), 0u);
    }
}

TEST_F(PreferenceStoreTest, WholeNumbersStoredWithAFractionPartReadAsIntegersAndAreRewritten) {
    // A number such as 179.0 has a fraction part in its text but a whole value, so it counts as an
    // int, unlike the 1.5 dropped as malformed. No value is lost, so no copy is put aside.
    ASSERT_TRUE(WriteWholeFile(
        file_, R"({"version":1,"values":{"BESTSCORE":{"int":179.0},"coins":{"int":-2.0}}})"));
    {
        ScopedLogCapture log;
        auto store = Open();
        EXPECT_EQ(store->GetInt("BESTSCORE"), 179);
        EXPECT_EQ(store->GetInt("coins"), -2);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("2 whole numbers"));
    }
    EXPECT_THAT(*ReadWholeFile(file_), ::testing::HasSubstr("\"BESTSCORE\": {\"int\":179}"));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PreferenceStoreTest, TemporaryFilesOfInterruptedSavesAreRemovedAtStart) {
    pid_t dead = fork();
    // _exit skips the exit handlers and stream buffers inherited from the test process, which
    // would otherwise run or be flushed twice.
    if (dead == 0) _exit(0);
    // Waiting reaps the child. Until then it would remain as a zombie and its process id would
    // still be in use.
    waitpid(dead, nullptr, 0);
    // Builds names such as ".preferences.json.tmp-123-7": the target's name, then the process id,
    // then a number. The process id is what separates the stale files from the live ones below.
    auto temporary = [&](const std::string& name, long pid, int n) {
        fs::path path = directory_.Path() /
                        ("." + name + ".tmp-" + std::to_string(pid) + "-" + std::to_string(n));
        EXPECT_TRUE(WriteWholeFile(path, "half a save"));
        return path;
    };
    fs::path stale[] = {temporary("preferences.json", dead, 0),
                        temporary("preferences.json", dead, 7),
                        temporary("preferences.json.bak", dead, 1)};
    fs::path live[] = {temporary("preferences.json", getpid(), 99),  // another store of ours
                       temporary("preferences.json", 1, 0),          // a running process
                       temporary("other.json", dead, 0)};            // not ours to judge
    ScopedLogCapture log;
    auto store = Open();
    for (const fs::path& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : live) EXPECT_TRUE(fs::exists(p)) << p;
    // Three files are removed but two lines are logged, because the two left by saves of the main
    // file share one.
    EXPECT_EQ(log.Lines().size(), 2u);  // one for the file, one for its last good copy
}

TEST_F(PreferenceStoreTest, InstanceIsTheOverrideOrTheDataDirectoryStore) {
    PreferenceStore store(file_);
    PreferenceStore::Override(&store);
    EXPECT_EQ(&PreferenceStore::Instance(), &store);
    // The override points at a local object, so it has to be cleared before that object goes out
    // of scope.
    PreferenceStore::Override(nullptr);

    // Nothing here changes the data directory, so it is the one the store was created with.
    EXPECT_EQ(PreferenceStore::Instance().File(), DataDirectory() / "preferences.json");
    EXPECT_EQ(&PreferenceStore::Instance(), &PreferenceStore::Instance());
}

}  // namespace
}  // namespace lr
