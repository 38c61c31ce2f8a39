/*
 * Queues PNG writes and removals to real files in a temporary folder and decodes what lands there.
 * Write and Remove only queue the work, so a test calls Finish or destroys the writer before it
 * reads a file. After a successful write, TakeWritten hands the picture over once, to a caller
 * that names the same path and shows the file's exact bytes. The folder is emptied before each
 * test and removed after it.
 */
#include "platform/image/png_file_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/storage/file_io.h"
#include "platform/system/log.h"

namespace lr {
namespace {

class PngFileWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() /
              ("lanerush-png-writer-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    PngDecodeResult Decoded(const std::filesystem::path& path) {
        std::optional<std::string> bytes = ReadWholeFile(path);
        if (!bytes) return {};
        return DecodePng(Bytes(*bytes));
    }
    // The span only borrows the string's memory, so the string must outlive it.
    static std::span<const uint8_t> Bytes(const std::string& s) {
        return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
    }

    std::filesystem::path dir;
};

TEST_F(PngFileWriterTest, WritesInQueueOrderAndHandsThePictureToItsReaderOnce) {
    const auto path = dir / "shot.png";
    PngFileWriter writer;
    writer.Write(Image::Filled(8, 4, 10, 20, 30, 0), path, PngChannels::Rgb);
    // The same path with another size, so the decoded width tells which write came last. The zero
    // alpha is not stored in an RGB file.
    writer.Write(Image::Filled(5, 3, 200, 100, 50, 0), path, PngChannels::Rgb);
    writer.Finish();
    EXPECT_FALSE(writer.Busy());

    std::optional<std::string> bytes = ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    PngDecodeResult png = DecodePng(Bytes(*bytes));
    ASSERT_TRUE(png.Ok()) << png.error;
    EXPECT_EQ(png.image->width, 5);  // the later picture won

    // Neither a wrong path nor changed bytes may hand out the picture, and these refusals must not
    // use it up for the right call below.
    EXPECT_FALSE(writer.TakeWritten(dir / "other.png", Bytes(*bytes)));
    EXPECT_FALSE(writer.TakeWritten(path, Bytes(*bytes + "x")));
    std::optional<Image> taken = writer.TakeWritten(path, Bytes(*bytes));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->rgba, png.image->rgba);  // alpha reads 255 as the file without one does
    EXPECT_FALSE(writer.TakeWritten(path, Bytes(*bytes)));
}

TEST_F(PngFileWriterTest, AFailedWriteIsLoggedAndKeepsNoPictureForTheOldFile) {
    const auto path = dir / "shot.png";
    PngFileWriter writer;
    writer.Write(Image::Filled(4, 4, 1, 2, 3, 255), path, PngChannels::Rgba);
    writer.Finish();
    std::optional<std::string> before = ReadWholeFile(path);
    ASSERT_TRUE(before);
    {
        ScopedLogCapture log;
        writer.Write(Image{}, path, PngChannels::Rgba);  // invalid: nothing to encode
        // A plain file now stands where the next path needs a folder, so that write must fail.
        // With the invalid image before it, this makes two log lines.
        std::ofstream(dir / "blocked") << "x";
        writer.Write(Image::Filled(4, 4), dir / "blocked" / "shot.png", PngChannels::Rgba);
        writer.Finish();
        EXPECT_EQ(log.Count(), 2u);
    }
    EXPECT_EQ(ReadWholeFile(path), before);
    // The old file is intact and its bytes match, yet the failed writes have dropped the picture
    // kept for that path.
    EXPECT_FALSE(writer.TakeWritten(path, Bytes(*before)));
}

// A removal waits for the writes queued before it; a file already gone is no failure.
TEST_F(PngFileWriterTest, RemovesAFileBehindTheWritesQueuedBefore) {
    const auto path = dir / "shot.png";
    PngFileWriter writer;
    ScopedLogCapture log;
    writer.Write(Image::Filled(8, 4, 10, 20, 30, 255), path, PngChannels::Rgb);
    writer.Remove(path);
    writer.Remove(dir / "never-written.png");
    writer.Finish();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(log.Count(), 0u);
    // After the removal nothing is kept for the path, not even for a caller who shows no bytes.
    EXPECT_FALSE(writer.TakeWritten(path, {}));
}

TEST_F(PngFileWriterTest, WritesStillQueuedWhenItGoesAreFinished) {
    const auto path = dir / "big.png";
    {
        // The scope ends without a call to Finish, so the destructor alone has to complete the
        // queued write before the file is read.
        PngFileWriter writer;
        writer.Write(Image::Filled(640, 480, 9, 9, 9, 255), path, PngChannels::Rgb);
    }
    PngDecodeResult png = Decoded(path);
    ASSERT_TRUE(png.Ok()) << png.error;
    EXPECT_EQ(png.image->height, 480);
}

}  // namespace
}  // namespace lr
