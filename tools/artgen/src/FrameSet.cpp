/*
 * Collects drawn frames, stores equal pictures once and writes them out as texture sheets with
 * property lists. add() trims a frame, crops it and either reuses a stored picture with the same
 * pixels or appends a new one; the name's entry keeps the picture's index, its trim rectangle and
 * the untrimmed size. write() packs the stored pictures, not the frames, so several names can
 * point at one place on a sheet. Indices into pictures_ tie everything together, so its order must
 * not change once frames are added.
 */
#include "FrameSet.h"

#include "PlistWriter.h"
#include "SheetPacker.h"

#include <algorithm>
#include <cstdio>

namespace artgen {

namespace {

constexpr int kPadding = 2; // texels of clear space around each picture against bleeding

Image previewOf(const Image& sheet) {
    // Half size over a checkerboard, so both the art and the packing show.
    int w = std::max(1, sheet.width / 2), h = std::max(1, sheet.height / 2);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t bg = ((x / 16 + y / 16) % 2) ? 0xffd8d8e0u : 0xffb8b8c4u;
            uint32_t acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                // The low bit of k picks the column and the high bit the row, so k = 0..3 visits
                // the 2 x 2 block of texels behind one preview pixel.
                uint32_t p = sheet.at(x * 2 + (k & 1), y * 2 + (k >> 1));
                for (int c = 0; c < 4; ++c) {
                    acc[c] += (p >> (8 * c)) & 0xff;
                }
            }
            uint32_t a = acc[3] / 4;
            uint32_t px = 0xff000000u;
            for (int c = 0; c < 3; ++c) {
                uint32_t src = acc[c] / 4; // premultiplied
                uint32_t back = (bg >> (8 * c)) & 0xff;
                // Source over background for premultiplied colour: src is already scaled by alpha,
                // so only the background is weighted. With a = 127, a background of 184 adds 184 *
                // 128 / 255 = 92.
                uint32_t v = src + back * (255 - a) / 255;
                px |= (v > 255 ? 255 : v) << (8 * c);
            }
            out.at(x, y) = px;
        }
    }
    return out;
}

} // namespace

PixelRect trimRect(const Image& img, TrimMode mode) {
    int minX = img.width, minY = img.height, maxX = -1, maxY = -1;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (img.alpha(x, y) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // maxX still at -1 means no pixel had any alpha.
    if (maxX < 0) {
        return {0, 0, 1, 1};
    }
    // Takes the smaller margin off both sides so that the centre stays put. In a 128 wide image
    // visible from 26 to 99 the margins are 26 and 28, so x = 26 and w = 76, still centred on 64.
    if (mode == TrimMode::Centred) {
        int mx = std::min(minX, img.width - 1 - maxX);
        int my = std::min(minY, img.height - 1 - maxY);
        return {mx, my, img.width - 2 * mx, img.height - 2 * my};
    }
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Image FrameSet::source(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        return Image(1, 1);
    }
    Image out(it->second.sourceW, it->second.sourceH);
    blit(out, pictures_[size_t(it->second.picture)], it->second.trim.x, it->second.trim.y);
    return out;
}

bool FrameSet::add(const std::string& name, const Image& img, TrimMode mode) {
    if (byName_.count(name)) {
        std::fprintf(stderr, "artgen: frame %s drawn twice\n", name.c_str());
        return false;
    }
    Entry e;
    e.name = name;
    e.sourceW = img.width;
    e.sourceH = img.height;
    e.trim = trimRect(img, mode);
    Image cut = crop(img, e.trim);
    uint64_t h = imageHash(cut);
    e.picture = -1;
    // The hash only narrows the search; size and pixels decide, so two different pictures with one
    // hash are both kept.
    auto range = pictureByHash_.equal_range(h);
    for (auto it = range.first; it != range.second; ++it) {
        const Image& other = pictures_[size_t(it->second)];
        if (other.width == cut.width && other.height == cut.height && other.pixels == cut.pixels) {
            e.picture = it->second;
            break;
        }
    }
    // The index is taken before push_back, while size() still names the slot to be filled. cut is
    // moved from here and must not be read afterwards.
    if (e.picture < 0) {
        e.picture = int(pictures_.size());
        pictureByHash_.emplace(h, e.picture);
        pictures_.push_back(std::move(cut));
    }
    byName_.emplace(name, std::move(e));
    return true;
}

bool FrameSet::write(const std::string& dir, const std::string& previewDir, int sheetCount,
                     int maxSide, Stats& stats) const {
    // Same order as pictures_, so that placements()[i] belongs to pictures_[i].
    std::vector<std::pair<int, int>> sizes;
    for (const Image& p : pictures_) {
        sizes.emplace_back(p.width, p.height);
    }
    SheetPacker packer(sheetCount, maxSide, kPadding);
    if (!packer.pack(sizes)) {
        std::fprintf(stderr, "artgen: the frames do not fit on %d sheets of %d x %d\n", sheetCount,
                     maxSide, maxSide);
        return false;
    }
    stats = {};
    stats.frames = int(byName_.size());
    stats.pictures = int(pictures_.size());
    bool ok = true;
    for (int s = 0; s < sheetCount; ++s) {
        const SheetPacker::Sheet& sheet = packer.sheets()[size_t(s)];
        Image tex(sheet.width, sheet.height);
        for (size_t i = 0; i < pictures_.size(); ++i) {
            const SheetPacker::Placement& p = packer.placements()[i];
            if (p.sheet == s) {
                blit(tex, pictures_[i], p.x, p.y);
            }
        }
        std::string base = "main-" + std::to_string(s);
        PlistWriter plist(base + ".webp", sheet.width, sheet.height);
        for (const auto& [name, e] : byName_) {
            const SheetPacker::Placement& p = packer.placements()[size_t(e.picture)];
            if (p.sheet == s) {
                plist.addFrame(name, {p.x, p.y, e.trim.w, e.trim.h}, e.trim, e.sourceW, e.sourceH);
            }
        }
        // The write stands left of && so that it runs even after an earlier failure; one bad file
        // does not stop the rest, but the result is still false.
        ok = writeWebp(tex, dir + "/" + base + ".webp") && ok;
        ok = plist.write(dir + "/" + base + ".plist") && ok;
        ok = writePng(previewOf(tex), previewDir + "/" + base + ".png") && ok;
        stats.textureArea += (long long)sheet.width * sheet.height;
    }
    stats.decodedBytes = stats.textureArea * 4;
    return ok;
}

} // namespace artgen
