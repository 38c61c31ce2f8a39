#pragma once
// Finds and loads the UI's fonts (DejaVu Sans, regular and bold) at run time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/font.h"

namespace lr {

enum class FontStyle : uint8_t { Regular, Bold };

/// The fonts UI text is drawn with: DejaVu Sans from the first directory that has it. Fonts
/// load on first use. When DejaVuSans.ttf is in none of the directories, one line is logged
/// (naming the package fonts-dejavu-core) and Get() returns nullptr: text is then skipped.
/// Bold falls back to regular when DejaVuSans-Bold.ttf is missing.
class FontLibrary {
  public:
    /// $LANERUSH_FONT_DIR when set, then the usual Debian and XDG font directories.
    static std::vector<std::string> DefaultDirectories();

    explicit FontLibrary(std::vector<std::string> directories = DefaultDirectories());

    /// The font for `style`, or nullptr when no usable DejaVu Sans was found.
    const Font* Get(FontStyle style);
    /// The directories searched, in order.
    const std::vector<std::string>& Directories() const { return directories_; }

  private:
    std::unique_ptr<Font> Find(const char* fileName) const;

    std::vector<std::string> directories_;
    std::unique_ptr<Font> regular_, bold_;
    bool searched_ = false;
};

}  // namespace lr
