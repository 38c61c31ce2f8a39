#include "platform/storage/preference_store.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/storage/file_io.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "platform/system/paths.h"

namespace lr {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr int kFormatVersion = 1;
// Half a second collects a burst of changes into one write and still leaves the disk current
// well within a second of any change.
constexpr std::chrono::milliseconds kWriteDelay{500};
constexpr std::chrono::seconds kMaxRetryDelay{60};

std::atomic<PreferenceStore*> overrideStore{nullptr};

std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The float as a JSON number that reads back to exactly the same float: the shortest decimal
// that round-trips, unless its nearest double would round to a neighbouring float.
Json FloatJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = value;
    std::from_chars(text, written.ptr, shortest);
    // The shortest text of the largest floats lies just beyond the float range.
    if (std::fabs(shortest) > std::numeric_limits<float>::max() ||
        static_cast<float>(shortest) != value) {
        shortest = value;
    }
    return shortest;
}

bool ReadFloatJson(const Json& json, float& out) {
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text == "nan")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (text == "inf")
            out = std::numeric_limits<float>::infinity();
        else if (text == "-inf")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    if (!json.is_number()) return false;
    double value = json.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

bool ReadIntJson(const Json& json, int& out) {
    if (json.is_number_unsigned()) {
        auto value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(value);
        return true;
    }
    if (json.is_number_integer()) {
        auto value = json.get<int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(value);
        return true;
    }
    return false;
}

// One stored entry: an object with exactly one of "int", "float" or "string".
bool ReadEntry(const Json& entry, std::variant<int, float, std::string>& out) {
    if (!entry.is_object() || entry.size() != 1) return false;
    auto only = entry.begin();
    const std::string& type = only.key();
    const Json& value = only.value();
    if (type == "int") {
        int number = 0;
        if (!ReadIntJson(value, number)) return false;
        out = number;
    } else if (type == "float") {
        float number = 0;
        if (!ReadFloatJson(value, number)) return false;
        out = number;
    } else if (type == "string" && value.is_string()) {
        out = value.get<std::string>();
    } else {
        return false;
    }
    return true;
}

std::string TimestampSuffix() {
    LocalDateTime utc = SecondsToCivil(Clock::Instance().NowUtcSeconds());
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", utc.year, utc.month, utc.day,
                  utc.hour, utc.minute, utc.second);
    return text;
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {
    Load();
    writer_ = std::thread([this] { WriterLoop(); });
}

PreferenceStore::~PreferenceStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
    WritePending(nullptr);
}

void PreferenceStore::Load() {
    std::error_code error;
    std::optional<std::string> text = ReadWholeFile(file_, error);
    if (!text) {
        if (error != std::errc::no_such_file_or_directory)
            SetAside("unreadable (" + error.message() + ")");
        return;
    }

    Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded()) return SetAside("not valid JSON");
    auto version = root.is_object() ? root.find("version") : root.end();
    auto values = root.is_object() ? root.find("values") : root.end();
    if (version == root.end() || !version->is_number_integer() || *version != kFormatVersion ||
        values == root.end() || !values->is_object()) {
        return SetAside("not a version 1 preference file");
    }

    size_t dropped = 0;
    for (const auto& [key, entry] : values->items()) {
        Value value;
        if (ReadEntry(entry, value)) {
            values_.insert_or_assign(key, std::move(value));
        } else {
            ++dropped;
        }
    }
    if (dropped > 0) {
        SetAside(std::to_string(dropped) + " malformed entr" + (dropped == 1 ? "y" : "ies") +
                 " dropped, the other " + std::to_string(values_.size()) + " kept");
        // The readable values go back to disk in a clean file at once, so the next start finds
        // them even if this run ends abruptly.
        {
            std::lock_guard lock(mutex_);
            MarkChangedLocked();
        }
        WritePending(nullptr);
    }
}

void PreferenceStore::SetAside(const std::string& problem) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file_, error))) {
        Logf("preference file %s: %s; starting from defaults", file_.c_str(), problem.c_str());
        return;
    }
    fs::path base = file_;
    base += ".corrupt-" + TimestampSuffix();
    fs::path aside = base;
    for (int n = 2; fs::exists(fs::symlink_status(aside, error)) && n < 1000; ++n) {
        aside = base;
        aside += "-" + std::to_string(n);
    }
    fs::rename(file_, aside, error);
    if (error) {
        Logf("preference file %s: %s, and it could not be moved aside (%s); starting from defaults",
             file_.c_str(), problem.c_str(), error.message().c_str());
        return;
    }
    bool partial = !values_.empty();
    Logf("preference file %s: %s; kept as %s; %s", file_.c_str(), problem.c_str(),
         aside.filename().c_str(), partial ? "continuing" : "starting from defaults");
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return def;
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return def;
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : def;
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

void PreferenceStore::Store(std::string_view key, Value value) {
    {
        std::lock_guard lock(mutex_);
        auto found = values_.find(key);
        if (found != values_.end()) {
            if (found->second == value) return;
            found->second = std::move(value);
        } else {
            values_.emplace(std::string(key), std::move(value));
        }
        MarkChangedLocked();
    }
    wake_.notify_all();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    {
        std::lock_guard lock(mutex_);
        auto found = values_.find(key);
        if (found == values_.end()) return;
        values_.erase(found);
        MarkChangedLocked();
    }
    wake_.notify_all();
}

void PreferenceStore::DeleteAll() {
    {
        std::lock_guard lock(mutex_);
        if (values_.empty()) return;
        values_.clear();
        MarkChangedLocked();
    }
    wake_.notify_all();
}

void PreferenceStore::MarkChangedLocked() {
    if (changeCount_ == writtenCount_) firstPendingChange_ = SteadyClock::now();
    ++changeCount_;
}

bool PreferenceStore::Save() {
    return WritePending(nullptr);
}

bool PreferenceStore::Flush(std::string& failure) {
    failure.clear();
    return WritePending(&failure);
}

bool PreferenceStore::WritePending(std::string* failure) {
    std::lock_guard writeLock(writeMutex_);
    std::string text;
    uint64_t snapshot = 0;
    {
        std::lock_guard lock(mutex_);
        if (changeCount_ == writtenCount_) return true;
        text = SerializeLocked();
        snapshot = changeCount_;
    }
    bool written =
        failure != nullptr ? WriteWholeFile(file_, text, *failure) : WriteWholeFile(file_, text);
    std::lock_guard lock(mutex_);
    if (written) {
        writtenCount_ = snapshot;
        retryDelay_ = {};
    } else {
        // A full or read-only disk: keep the changes pending and retry with a growing pause so
        // the log is not flooded.
        retryDelay_ = std::min<SteadyClock::duration>(
            std::max<SteadyClock::duration>(retryDelay_ * 2, std::chrono::seconds(1)),
            kMaxRetryDelay);
        retryNotBefore_ = SteadyClock::now() + retryDelay_;
    }
    return written;
}

std::string PreferenceStore::SerializeLocked() const {
    // One entry a line keeps the file easy to read and to compare.
    std::string text = "{\n  \"version\": " + std::to_string(kFormatVersion) + ",\n  \"values\": {";
    bool first = true;
    for (const auto& [key, value] : values_) {
        Json entry;
        if (const int* number = std::get_if<int>(&value))
            entry["int"] = *number;
        else if (const float* real = std::get_if<float>(&value))
            entry["float"] = FloatJson(*real);
        else
            entry["string"] = std::get<std::string>(value);
        text += first ? "\n    " : ",\n    ";
        text += DumpJson(Json(key)) + ": " + DumpJson(entry);
        first = false;
    }
    text += first ? "}\n}\n" : "\n  }\n}\n";
    return text;
}

void PreferenceStore::WriterLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (changeCount_ == writtenCount_) {
            wake_.wait(lock, [this] { return stopping_ || changeCount_ != writtenCount_; });
            continue;
        }
        SteadyClock::time_point due = std::max(firstPendingChange_ + kWriteDelay, retryNotBefore_);
        if (wake_.wait_until(lock, due, [this] { return stopping_; })) break;
        lock.unlock();
        WritePending(nullptr);
        lock.lock();
    }
}

PreferenceStore& PreferenceStore::Instance() {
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
