/*
 * Keeps typed preferences in a map and passes changes to a background writer that owns the disk
 * copy. The constructor loads the main file, falls back to the backup if the text is unusable, and
 * only then creates the writer, which takes over the text worth keeping as a backup. Getters read
 * the map alone. Setters and deletes update the map and queue the same change under one lock, so
 * map and writer see changes in the same order. Save and Flush go straight to the writer.
 */
#include "platform/storage/preference_store.h"

#include <atomic>
#include <cstdio>
#include <system_error>

#include "platform/storage/file_io.h"
#include "platform/storage/preference_writer.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "platform/system/paths.h"

namespace lr {

namespace fs = std::filesystem;

namespace {

std::atomic<PreferenceStore*> overrideStore{nullptr};

// The fields are UTC despite the type's name, so a zone change does not shift the names.
// 2024-03-05 09:07:04 gives "20240305-090704".
std::string TimestampSuffix() {
    LocalDateTime utc = SecondsToCivil(Clock::Instance().NowUtcSeconds());
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", utc.year, utc.month, utc.day,
                  utc.hour, utc.minute, utc.second);
    return text;
}

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Appending with += extends the file name, so preferences.json becomes preferences.json.bak; the /
// operator would have made a path below it.
fs::path BackupOf(const fs::path& file) {
    fs::path backup = file;
    backup += ".bak";
    return backup;
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)), backup_(BackupOf(file_)) {
    // Leftovers are cleared before this store's writer exists, so no temporary file of its own can
    // be in use yet.
    RemoveStaleTemporaries(file_);
    RemoveStaleTemporaries(backup_);
    std::string goodText;
    bool rewrite = Load(goodText);
    // On a rewrite the writer starts from an empty copy, because the file on disk no longer
    // matches values_.
    writer_ = std::make_unique<PreferenceWriter>(
        file_, backup_, rewrite ? PreferenceValues{} : values_, std::move(goodText));
    if (rewrite) {
        // What could be read goes back to disk in a clean file at once, so the next start finds
        // it even if this run ends abruptly.
        for (const auto& [key, value] : values_) writer_->Set(key, value);
        // Flush returns at once when no change is queued, so it is the Set calls above that make
        // it write. If the write fails, the changes stay pending in the writer.
        writer_->Flush();
    }
}

// Defined here because unique_ptr needs the complete PreferenceWriter, which the header only
// declares.
PreferenceStore::~PreferenceStore() = default;

// Fills values_ and, only for text without malformed entries, goodText. An empty goodText tells
// the writer it has nothing to copy over the existing backup.
bool PreferenceStore::Load(std::string& goodText) {
    std::error_code error;
    std::optional<std::string> text = ReadWholeFile(file_, error);
    // A missing file counts as a fresh start, so the backup is not consulted.
    if (!text && error == std::errc::no_such_file_or_directory) return false;

    PreferenceText main;
    std::string problem;
    if (text) {
        main = ReadPreferenceText(*text);
        problem = main.problem;
    } else {
        problem = "unreadable (" + error.message() + ")";
    }

    if (main.readable) {
        values_ = std::move(main.values);
        if (!main.converted.empty()) {
            Logf("preference file %s: %s with a fraction part of zero read as integers (first: %s)",
                 file_.c_str(),
                 Count(main.converted.size(), "whole number", "whole numbers").c_str(),
                 main.converted.front().c_str());
        }
        if (main.dropped == 0) {
            // Even when whole-number floats were converted, the old text is complete, so it can
            // become the backup while the rewrite replaces the main file.
            goodText = std::move(*text);
            return !main.converted.empty();
        }
        // goodText stays empty here, which keeps the text with malformed entries out of the
        // backup.
        SetAside(Count(main.dropped, "malformed entry", "malformed entries") + " dropped",
                 values_.empty() ? "starting from defaults"
                                 : "kept the other " + Count(values_.size(), "value", "values"));
        return true;
    }

    // The main file is lost: the last good copy beside it is one save older at most.
    std::error_code backupError;
    std::optional<std::string> backupText = ReadWholeFile(backup_, backupError);
    PreferenceText backup = backupText ? ReadPreferenceText(*backupText) : PreferenceText{};
    if (!backup.readable) {
        SetAside(problem, "starting from defaults");
        // Nothing was recovered, so there is nothing to rewrite; the main file appears again with
        // the first change.
        return false;
    }
    values_ = std::move(backup.values);
    SetAside(problem, "restored " + Count(values_.size(), "value", "values") +
                          " from the last good copy " + backup_.filename().string());
    // With goodText empty, the rewrite leaves the backup just used untouched until a later write
    // has a new good text to put there.
    return true;
}

// Renames the bad file instead of deleting it, so its content can still be examined, and logs one
// line whichever way it ends.
void PreferenceStore::SetAside(const std::string& problem, const std::string& outcome) {
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link still counts as present and gets
    // moved.
    if (!fs::exists(fs::symlink_status(file_, error))) {
        Logf("preference file %s: %s; %s", file_.c_str(), problem.c_str(), outcome.c_str());
        return;
    }
    fs::path base = file_;
    base += ".corrupt-" + TimestampSuffix();
    fs::path aside = base;
    // Two files set aside within the same second would share a name, so the second gets "-2", the
    // next "-3" and so on.
    for (int n = 2; fs::exists(fs::symlink_status(aside, error)) && n < 1000; ++n) {
        aside = base;
        aside += "-" + std::to_string(n);
    }
    fs::rename(file_, aside, error);
    if (error) {
        Logf("preference file %s: %s, and it could not be moved aside (%s); %s", file_.c_str(),
             problem.c_str(), error.message().c_str(), outcome.c_str());
        return;
    }
    Logf("preference file %s: %s; kept as %s; %s", file_.c_str(), problem.c_str(),
         aside.filename().c_str(), outcome.c_str());
}

// Logs the first converted read of a key and stays quiet until Store changes that key. The stored
// value keeps its type, so later reads convert again.
void PreferenceStore::NoteConversion(std::string_view key, const char* from, const char* to) const {
    // Called with mutex_ held.
    if (conversionsLogged_.find(key) != conversionsLogged_.end()) return;
    conversionsLogged_.emplace(key);
    // A string_view need not end in a null, hence the explicit length. The first letter picks the
    // article: "an integer", "a float".
    Logf("preference %.*s holds %s %s; read as %s %s", static_cast<int>(key.size()), key.data(),
         from[0] == 'i' ? "an" : "a", from, to[0] == 'i' ? "an" : "a", to);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return def;
    // The exact type is tried first, so ordinary reads skip the conversion and its log line.
    if (const int* value = std::get_if<int>(&found->second)) return *value;
    std::optional<int> exact = ExactInt(found->second);
    if (!exact) return def;
    NoteConversion(key, "float", "integer");
    return *exact;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return def;
    if (const float* value = std::get_if<float>(&found->second)) return *value;
    // An integer too precise for a float, such as 16777217, yields the default rather than a
    // rounded value.
    std::optional<float> exact = ExactFloat(found->second);
    if (!exact) return def;
    NoteConversion(key, "integer", "float");
    return *exact;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::string(def);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(def);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Store(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Store(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

void PreferenceStore::Store(std::string_view key, PreferenceValue value) {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found != values_.end()) {
        // Variants compare type as well as value, so replacing integer 1 with float 1.0 still
        // counts as a change.
        if (found->second == value) return;
        found->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    // A new value of the key is read as it is, so a later conversion is worth a line again.
    if (auto logged = conversionsLogged_.find(key); logged != conversionsLogged_.end())
        conversionsLogged_.erase(logged);
    // Queued while mutex_ is held; otherwise two threads setting one key could leave the map and
    // the file with different values.
    writer_->Set(key, value);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    writer_->Erase(key);
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    writer_->EraseAll();
}

bool PreferenceStore::Save() {
    // No lock on mutex_ is needed: writer_ is set once in the constructor and does its own
    // locking.
    return writer_->WriteNow();
}

bool PreferenceStore::Flush(std::string* failure) {
    // The writer fills the string only on failure, so clearing it first keeps an old message from
    // surviving a success.
    if (failure != nullptr) failure->clear();
    return writer_->Flush(failure);
}

PreferenceStore& PreferenceStore::Instance() {
    // Checked before the static below, so while an override is set the default file is not opened.
    if (PreferenceStore* store = overrideStore.load(std::memory_order_acquire)) return *store;
    // Destroyed at exit, which writes the last changes.
    static std::unique_ptr<PreferenceStore> published =
        std::make_unique<PreferenceStore>(DataDirectory() / "preferences.json");
    return *published;
}

void PreferenceStore::Override(PreferenceStore* store) {
    overrideStore.store(store, std::memory_order_release);
}

}  // namespace lr
