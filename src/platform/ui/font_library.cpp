/*
 * Builds the ordered directory list and, on the first Get(), loads both faces through Font::Load,
 * which decides whether a file is usable. That one search settles what every later Get() returns.
 */
#include "platform/ui/font_library.h"

#include <cstdlib>

#include "platform/system/log.h"

namespace lr {

std::vector<std::string> FontLibrary::DefaultDirectories() {
    std::vector<std::string> dirs;
    if (const char* own = std::getenv("LANERUSH_FONT_DIR"); own && *own) dirs.emplace_back(own);
    dirs.insert(dirs.end(),
                {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                 "/usr/share/fonts/TTF", "/usr/share/fonts/truetype", "/usr/local/share/fonts"});
    const char* home = std::getenv("HOME");
    // XDG_DATA_HOME replaces ~/.local/share: with HOME=/home/u and XDG_DATA_HOME=/d the list ends
    // with /d/fonts, /home/u/.fonts.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        dirs.push_back(std::string(data) + "/fonts");
    else if (home && *home)
        dirs.push_back(std::string(home) + "/.local/share/fonts");
    if (home && *home) dirs.push_back(std::string(home) + "/.fonts");
    return dirs;
}

FontLibrary::FontLibrary(std::vector<std::string> directories)
    : directories_(std::move(directories)) {}

std::unique_ptr<Font> FontLibrary::Find(const char* fileName) const {
    // A file that exists but fails to load does not end the search; the next directory is tried.
    for (const std::string& dir : directories_)
        if (auto font = Font::Load(dir + "/" + fileName)) return font;
    return nullptr;
}

const Font* FontLibrary::Get(FontStyle style) {
    if (!searched_) {
        // Set whatever the outcome, so a failed search is neither repeated nor logged again.
        searched_ = true;
        regular_ = Find("DejaVuSans.ttf");
        if (regular_) {
            // Searched from the first directory again, so bold may come from a different one than
            // regular.
            bold_ = Find("DejaVuSans-Bold.ttf");
        } else {
            std::string where;
            for (const std::string& dir : directories_) where += (where.empty() ? "" : ", ") + dir;
            Logf(
                "UI text is not drawn: DejaVuSans.ttf was not found in %s (install the Debian "
                "package fonts-dejavu-core)",
                where.c_str());
        }
    }
    if (style == FontStyle::Bold && bold_) return bold_.get();
    return regular_.get();
}

}  // namespace lr
