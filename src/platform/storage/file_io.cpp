/*
 * Reads whole files and replaces them through POSIX calls. A write fills a uniquely named
 * temporary file beside the target and renames it into place only after its bytes are flushed;
 * RemoveStaleTemporaries later recognises leftovers by the same name pattern. The overloads that
 * take an error argument do the work silently, and the shorter ones wrap them and log. The one
 * piece of shared state is an atomic counter that keeps names apart between threads.
 */
#include "platform/storage/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/system/log.h"

namespace lr {

namespace fs = std::filesystem;

namespace {

// Call this straight after the failed call, before anything else can change errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Closes a descriptor on every path out of a function.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Two owners would close the same number twice, and the second close could hit a file opened
    // in between.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    /// Closes now; close can report a delayed write error, so its result matters.
    bool Close() {
        // Forgotten before closing, so the destructor does not close it again even when close
        // reports an error.
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// One write may take only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. An interrupted call is repeated. On false, errno tells the caller why.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            // A write of zero bytes sets no errno, so one is supplied for the message; returning
            // also avoids looping forever.
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Temporary files of `target` are named ".<name>.tmp-<pid>-<n>".
std::string TemporaryPrefix(const fs::path& target) {
    // CreateTemporary and RemoveStaleTemporaries both rely on this form. For "save.json" it is
    // ".save.json.tmp-".
    return "." + target.filename().string() + ".tmp-";
}

// Creates a fresh temporary file beside `target`, named after it, with O_EXCL so it never
// reuses someone else's file.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
    // The process id in the name separates processes, and this counter separates threads and
    // successive writes within one. Process 41 starts with ".save.json.tmp-41-0".
    static std::atomic<unsigned> counter{0};
    fs::path directory = target.parent_path();
    std::string stem = TemporaryPrefix(target) + std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = directory / (stem + "-" + std::to_string(counter.fetch_add(1)));
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; any other error goes back to the caller
        // at once.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename itself durable; failure here does not undo the completed write.
void SyncDirectory(const fs::path& directory) {
    int fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const fs::path& path, std::error_code& error) {
    error.clear();
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) {
        error = LastError();
        return std::nullopt;
    }
    std::string content;
    struct stat info {};
    if (::fstat(file.Get(), &info) == 0) {
        // Opening a directory for reading succeeds, so it has to be recognised here.
        if (S_ISDIR(info.st_mode)) {
            error = std::make_error_code(std::errc::is_a_directory);
            return std::nullopt;
        }
        // The size is only a hint to save reallocations. The loop below reads until the end, so a
        // file that grows or reports size 0 is still read whole.
        if (S_ISREG(info.st_mode) && info.st_size > 0)
            content.reserve(static_cast<size_t>(info.st_size));
    }
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = LastError();
            return std::nullopt;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
    }
    return content;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::error_code error;
    std::optional<std::string> content = ReadWholeFile(path, error);
    if (!content) Logf("cannot read %s: %s", path.c_str(), error.message().c_str());
    return content;
}

bool WriteWholeFile(const fs::path& path, std::string_view bytes, std::string& failure) {
    failure.clear();
    if (path.empty() || !path.has_filename()) {
        failure = "not a file path";
        return false;
    }
    fs::path temporary;
    FileDescriptor file(CreateTemporary(path, temporary));
    if (!file.Valid()) {
        failure = "cannot create a temporary file: " + std::generic_category().message(errno);
        return false;
    }
    const char* step = nullptr;
    // Each step runs only if the one before it succeeded. Flushing has to come before the rename,
    // or a crash could leave the new name pointing at incomplete data.
    if (!WriteAll(file.Get(), bytes)) {
        step = "write";
    } else if (::fsync(file.Get()) != 0) {
        step = "flush";
    } else if (!file.Close()) {
        step = "close";
    } else if (::rename(temporary.c_str(), path.c_str()) != 0) {
        step = "rename";
    }
    if (step != nullptr) {
        // Saved first, because unlink may overwrite errno.
        int error = errno;
        ::unlink(temporary.c_str());
        failure = std::string(step) + " failed: " + std::generic_category().message(error);
        return false;
    }
    SyncDirectory(path.parent_path());
    return true;
}

size_t RemoveStaleTemporaries(const fs::path& path) {
    if (!path.has_filename()) return 0;
    const std::string prefix = TemporaryPrefix(path);
    fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code error;
    size_t removed = 0;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test.
        if (name.rfind(prefix, 0) != 0) continue;
        // The writer's process id follows the prefix; a live writer may still rename its file.
        const char* digits = name.c_str() + prefix.size();
        char* after = nullptr;
        // For ".save.json.tmp-41-0" this parses 41 and stops at the dash. Names without a number
        // and a dash are left alone, and so are ids of zero or below, which kill would take as
        // process groups.
        long pid = std::strtol(digits, &after, 10);
        if (after == digits || *after != '-' || pid <= 0) continue;
        // Signal 0 sends nothing and only checks that the process exists. Failing for lack of
        // permission still means it exists, so only ESRCH counts as gone. If the id has been
        // reused by another process, the file simply stays for now.
        bool running =
            pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
        if (running) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0)
        Logf("removed %zu temporary file%s left beside %s by interrupted saves", removed,
             removed == 1 ? "" : "s", path.c_str());
    return removed;
}

bool WriteWholeFile(const fs::path& path, std::string_view bytes) {
    std::string failure;
    if (WriteWholeFile(path, bytes, failure)) return true;
    Logf("cannot write %s: %s", path.c_str(), failure.c_str());
    return false;
}

}  // namespace lr
