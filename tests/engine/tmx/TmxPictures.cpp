/*
 * Makes and compares the pictures that rendering tests work with. writeSheetPng draws a tile
 * sheet, rasterizeWithTiled has Tiled's own command line tool turn a map into a PNG, and loadPng
 * brings a PNG back as a Picture. overOpaque flattens transparency, and compare reports how far
 * two pictures differ. Surfaces made here are all 32-bit ARGB, which the direct pixel access in at
 * relies on. The external tool is looked up on PATH at each call, so nothing is cached between
 * tests.
 */
#include "tests/engine/tmx/TmxPictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace tmxtest {

namespace {

// Each part must lie in 0 to 255, or it spills into its neighbour. The casts come before the
// shifts because an alpha of 255 moved up 24 bits does not fit a signed int.
uint32_t argb(int a, int r, int g, int b) {
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
           (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

// The caller owns the result and must free it or hand it to a Picture. It never returns null.
SDL_Surface* newSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        throw std::runtime_error(SDL_GetError());
    }
    return s;
}

// No bounds check: callers keep x and y inside, as Picture::pixel does. Rows are stepped by pitch,
// in bytes, since SDL may pad a row beyond w * 4.
uint32_t& at(SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4);
}

// Nothing is special to the shell inside single quotes except the quote itself, which is written
// by closing, escaping and reopening: a'b becomes 'a'\''b'. An empty string becomes '' and so
// still counts as an argument.
std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

} // namespace

void writeSheetPng(const std::string& path, int columns, int rows, int tileWidth, int tileHeight,
                   int margin, int spacing) {
    const int w = 2 * margin + columns * tileWidth + (columns - 1) * spacing;
    const int h = 2 * margin + rows * tileHeight + (rows - 1) * spacing;
    SDL_Surface* s = newSurface(w, h);
    // Magenta goes everywhere first; the tiles then cover their own cells, which leaves it in the
    // margins and gaps.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            at(s, x, y) = argb(255, 255, 0, 255);
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const int index = row * columns + col;
            const int left = margin + col * (tileWidth + spacing);
            const int top = margin + row * (tileHeight + spacing);
            for (int y = 0; y < tileHeight; ++y) {
                for (int x = 0; x < tileWidth; ++x) {
                    // 67 and 256 share no factor, so the first 256 tiles all get different reds:
                    // 40, 107, 174, 241, 52 and so on.
                    int r = (index * 67 + 40) % 256;
                    // Runs from 0 at the left edge to 255 at the right one, so a mirrored tile
                    // reads differently. The max keeps a one-pixel tile from dividing by zero.
                    int g = x * 255 / std::max(1, tileWidth - 1);
                    int b = y * 255 / std::max(1, tileHeight - 1);
                    // An 8 px tile gets a 2 x 2 marker; one under 3 px in either direction gets
                    // none.
                    if (x < tileWidth / 3 && y < tileHeight / 3) {
                        r = g = b = 255; // the top-left corner marker
                    }
                    at(s, left + x, top + y) = argb(255, r, g, b);
                }
            }
        }
    }
    if (IMG_SavePNG(s, path.c_str()) != 0) {
        SDL_FreeSurface(s);
        throw std::runtime_error("cannot write " + path);
    }
    SDL_FreeSurface(s);
}

Picture& Picture::operator=(Picture&& o) noexcept {
    // Without this test, moving a picture onto itself would free its surface and leave it empty.
    if (this != &o) {
        if (surface) {
            SDL_FreeSurface(surface);
        }
        surface = o.surface;
        o.surface = nullptr;
    }
    return *this;
}

Picture::~Picture() {
    if (surface) {
        SDL_FreeSurface(surface);
    }
}

int Picture::width() const {
    return surface ? surface->w : 0;
}
int Picture::height() const {
    return surface ? surface->h : 0;
}

// Outside the picture, or with no surface, this gives 0, the same value as a fully transparent
// black pixel.
uint32_t Picture::pixel(int x, int y) const {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        return 0;
    }
    return at(surface, x, y);
}

// A file that can't be loaded gives an empty Picture, not an exception, so callers test the
// result. The conversion is needed because a PNG may load as a palette or 24-bit surface, which at
// would misread.
Picture loadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return Picture();
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return Picture(converted);
}

Picture overOpaque(const Picture& picture, uint32_t rgb) {
    Picture out(newSurface(picture.width(), picture.height()));
    const int br = (rgb >> 16) & 255, bg = (rgb >> 8) & 255, bb = rgb & 255;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t p = picture.pixel(x, y);
            const int a = static_cast<int>(p >> 24);
            // Straight alpha blend; the added 127 rounds to nearest. Source 200 over 100 at alpha
            // 128 gives 38427 / 255 = 150. Alpha 255 returns the source exactly and alpha 0 the
            // background.
            const auto mix = [a](int src, int dst) {
                return (src * a + dst * (255 - a) + 127) / 255;
            };
            at(out.surface, x, y) =
                argb(255, mix((p >> 16) & 255, br), mix((p >> 8) & 255, bg), mix(p & 255, bb));
        }
    }
    return out;
}

// Two empty pictures have equal sizes and so compare as identical; check that both loaded before
// trusting a result of no differences.
Difference compare(const Picture& a, const Picture& b, int tolerance) {
    Difference d;
    if (a.width() != b.width() || a.height() != b.height()) {
        d.differing = std::max(a.width() * a.height(), b.width() * b.height());
        d.worst = 255;
        std::ostringstream where;
        where << "sizes " << a.width() << "x" << a.height() << " and " << b.width() << "x"
              << b.height();
        d.first = where.str();
        return d;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const uint32_t pa = a.pixel(x, y);
            const uint32_t pb = b.pixel(x, y);
            int worst = 0;
            // The four shifts visit blue, green, red and alpha, so a difference in transparency
            // alone counts too.
            for (int shift = 0; shift < 32; shift += 8) {
                worst = std::max(worst, std::abs(static_cast<int>((pa >> shift) & 255) -
                                                 static_cast<int>((pb >> shift) & 255)));
            }
            // Recorded even within the tolerance: a channel off by 2 with tolerance 3 gives worst
            // 2 and differing 0.
            d.worst = std::max(d.worst, worst);
            if (worst > tolerance) {
                // Rows are scanned from the top, so this is the uppermost differing pixel. The
                // coordinates are written before std::hex takes effect and stay decimal.
                if (d.differing == 0) {
                    std::ostringstream where;
                    where << "(" << x << ", " << y << "): " << std::hex << pa << " vs " << pb;
                    d.first = where.str();
                }
                ++d.differing;
            }
        }
    }
    return d;
}

std::string findTmxRasterizer() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / "tmxrasterizer";
        std::error_code error;
        // The error_code overload makes an unreadable or missing PATH entry count as no match
        // instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.string();
        }
    }
    return {};
}

int runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::string command = shellQuote(program);
    for (const std::string& argument : arguments) {
        command += " " + shellQuote(argument);
    }
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit code of 3 arrives as
    // 768. -1 stands for a shell that could not be started or was ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A missing tool also gives false, so a test that wants to tell that from a failed run asks
// findTmxRasterizer first.
bool rasterizeWithTiled(const std::string& tmxPath, const std::string& pngPath) {
    const std::string tool = findTmxRasterizer();
    if (tool.empty()) {
        return false;
    }
    // Qt needs no display with the offscreen platform, and a runtime folder of its own.
    const std::string runtime = std::filesystem::path(pngPath).parent_path() / "qt-runtime";
    std::filesystem::create_directories(runtime);
    // Built here and not through runProgram, which quotes its first word: the shell takes variable
    // assignments only unquoted in front of the command. Smoothing is off so that scaled pixels
    // are not blended.
    const std::string command = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + shellQuote(runtime) +
                                " " + shellQuote(tool) + " --no-smoothing " + shellQuote(tmxPath) +
                                " " + shellQuote(pngPath) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(pngPath);
}

} // namespace tmxtest
