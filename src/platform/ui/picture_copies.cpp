/*
 * Replaces pictures shrunk on screen by copies at their drawn size. PictureSizing decides for one
 * element, frame by frame, whether to draw the source, the copy it holds or a new one;
 * PictureCopies makes the copies and shares them between elements. The sharing pointers also
 * record use: a copy held only by the cache may be dropped, and sources are held weakly except
 * between a copy being made and FrameDrawn.
 */
#include "platform/ui/picture_copies.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_graphic.h"

namespace lr {

TextureRef PictureCopies::Get(const TextureRef& source, int width, int height) {
    if (!source || !source->HasPixels() || width <= 0 || height <= 0) return nullptr;
    ++calls_;
    std::erase_if(entries_, [&](const Entry& e) {
        return e.source.expired() || (e.source.lock() == source && e.version != source->Version());
    });
    for (Entry& e : entries_)
        if (e.width == width && e.height == height && e.source.lock() == source) {
            e.used = calls_;
            return e.copy;
        }

    std::weak_ptr<Texture> weakSource = source;
    auto copy = std::make_shared<Texture>(source->Pixels().Resized(width, height), [=] {
        // A new GL context asks for the pixels again; a source gone since leaves it empty.
        TextureRef from = weakSource.lock();
        return from && from->HasPixels() ? from->Pixels().Resized(width, height) : Image{};
    });
    copy->mipmaps = false;
    copy->filter = TextureFilter::Linear;
    copy->wrap = TextureWrap::Clamp;
    entries_.push_back({source, source->Version(), copy, width, height, calls_});
    ++made_;
    if (std::find(copiedFrom_.begin(), copiedFrom_.end(), source) == copiedFrom_.end())
        copiedFrom_.push_back(source);
    // The new copy cannot be dropped here, as the local `copy` holds a second reference to it.
    DropOldSizes(source);
    return copy;
}

void PictureCopies::DropOldSizes(const TextureRef& source) {
    // The least recently handed out first, of those no element draws any more.
    for (;;) {
        int kept = 0;
        Entry* oldest = nullptr;
        for (Entry& e : entries_) {
            if (e.source.lock() != source) continue;
            ++kept;
            // A count of 1 means that only entries_ holds the copy. Copies in use are kept even
            // beyond kSizesPerPicture.
            if (e.copy.use_count() == 1 && (!oldest || e.used < oldest->used)) oldest = &e;
        }
        if (kept <= kSizesPerPicture || !oldest) return;
        entries_.erase(entries_.begin() + (oldest - entries_.data()));
    }
}

void PictureCopies::FrameDrawn() {
    for (const TextureRef& source : copiedFrom_) source->ReleasePixels();
    // Cleared before the sweep, since this list may hold the last reference to a source whose
    // entries can then go at once.
    copiedFrom_.clear();
    std::erase_if(entries_, [](const Entry& e) { return e.source.expired(); });
}

TextureRef PictureSizing::Choose(const TextureRef& source, Vec2 pixels,
                                 const UiPaintContext& context) {
    // A hair under a whole pixel still counts as that pixel.
    const int width = std::clamp(static_cast<int>(std::ceil(pixels.x - 0.05f)), 1, source->Width());
    const int height =
        std::clamp(static_cast<int>(std::ceil(pixels.y - 0.05f)), 1, source->Height());
    if (!context.copies || source->filter == TextureFilter::Nearest ||
        (width == source->Width() && height == source->Height())) {
        copy_.reset();
        return source;
    }
    const bool valid = copy_ && copyVersion_ == source->Version() && copyOf_.lock() == source;
    if (valid && copy_->Width() == width && copy_->Height() == height) {
        wantWidth_ = wantHeight_ = 0;
        return copy_;
    }
    // Each change of size restarts the wait: a size first wanted in frame 10 is copied in frame 13
    // if it holds.
    if (width != wantWidth_ || height != wantHeight_) {
        wantWidth_ = width;
        wantHeight_ = height;
        wantSince_ = context.frame;
    }
    const bool outgrown =
        valid && (width > copy_->Width() * 1.5f || height > copy_->Height() * 1.5f);
    const bool settled = context.frame - wantSince_ >= kSettleFrames;
    if (valid && !outgrown && !settled && !context.preparing) return copy_;
    TextureRef made = context.copies->Get(source, width, height);
    // Without new pixels, an older copy of the same version is still better than the full source.
    if (!made) return valid ? copy_ : source;
    copy_ = std::move(made);
    copyOf_ = source;
    copyVersion_ = source->Version();
    wantWidth_ = wantHeight_ = 0;
    return copy_;
}

}  // namespace lr
