/*
 * Judges one frame by walking the scene tree and comparing world-space boxes and pixel colours. A
 * single walk collects the texts, the buttons, the head-up display pieces and the front popup;
 * then the texts are checked by their glyph pixels and the buttons and pieces in pairs. Both steps
 * add to one report. For contrast the caller hides the labels, draws the background and shows the
 * labels again before the check, since the walk passes over hidden nodes.
 */
#include "app/layoutcheck/LayoutCheck.h"

#include "engine/core/AffineTransform.h"
#include "engine/media/Texture2D.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXTiledMap.h"
#include "game/GameScene.h"
#include "ui/CrystalsAnim.h"
#include "ui/GenericAlert.h"
#include "ui/LoadingAnim.h"
#include "ui/ToastAlert.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

// A glyph pixel counts from half coverage: the softer edge belongs to both sides.
constexpr uint8_t kInkAlpha = 128;
// Pixels sampled per text at most, spread over its picture.
constexpr int kSamples = 600;
// The share of a text's pixels allowed below the contrast (stray anti-aliased ones).
constexpr double kFaintShare = 0.1;
// A touch area this much of the window is a popup's backdrop, not a button.
constexpr float kBackdropShare = 0.8f;
// A picture wider than this share of the window is scenery (the sky, the strips).
constexpr float kSceneryShare = 0.6f;

struct Rgb {
    double r, g, b;
};

// Turns an sRGB channel of 0 to 255 into linear light of 0 to 1; the luminance weights below apply
// to linear values only.
double channelLuminance(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Rgb& c) {
    return 0.2126 * channelLuminance(c.r) + 0.7152 * channelLuminance(c.g) +
           0.0722 * channelLuminance(c.b);
}

// The order of the colours does not matter, as the lighter one always goes on top of the fraction.
// Black and white give 1.05 / 0.05 = 21; the grey 0x777777 on white gives about 4.48, just under
// the 4.5 limit.
double ratio(const Rgb& a, const Rgb& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Alpha is the share of the top colour, from 0 to 1: white over black at 0.25 gives 63.75 in each
// channel.
Rgb mix(const Rgb& top, const Rgb& under, double alpha) {
    return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
            top.b * alpha + under.b * (1 - alpha)};
}

// The demangled name is allocated with malloc, hence the free as deleter. If demangling fails the
// raw type name is used. Namespaces are cut off, so engine::Label becomes Label.
std::string className(const engine::Node* node) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status), std::free);
    std::string plain = status == 0 && name ? name.get() : typeid(*node).name();
    if (const auto colons = plain.rfind("::"); colons != std::string::npos) {
        plain = plain.substr(colons + 2);
    }
    return plain;
}

// Searches depth first, starting with the node itself. A label with empty text is not returned,
// but its children are still searched.
const engine::Label* firstLabel(const engine::Node* node) {
    if (const auto* label = dynamic_cast<const engine::Label*>(node);
        label && !label->getString().empty()) {
        return label;
    }
    for (const engine::Node* child : node->getChildren()) {
        if (const engine::Label* found = firstLabel(child)) {
            return found;
        }
    }
    return nullptr;
}

std::string shortText(const std::string& text) {
    constexpr size_t kMaxBytes = 40;
    std::string line;
    for (const char c : text) {
        line += c == '\n' ? ' ' : c;
    }
    if (line.size() > kMaxBytes) {
        size_t cut = kMaxBytes;
        // UTF-8 continuation bytes have the form 10xxxxxx. If a two-byte character fills bytes 39
        // and 40, byte 40 is a continuation, so the cut moves back to 39 and the whole character
        // is dropped.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
            --cut; // not inside a character
        }
        line = line.substr(0, cut) + "...";
    }
    return line;
}

// Declared ahead because describe needs it before its definition.
engine::Rect worldBox(const engine::Node* node);

std::string describe(const engine::Node* node) {
    const engine::Rect box = worldBox(node);
    char at[64];
    std::snprintf(at, sizeof at, " at (%.0f, %.0f)", box.getMidX(), box.getMidY());
    std::string text = className(node);
    if (const engine::Label* label = firstLabel(node)) {
        text += " \"" + shortText(label->getString()) + "\"";
    }
    return text + at;
}

// The node's content rectangle in world space, where nodes with different parents can be compared
// with each other and with the window.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
}

// Both the shared width and the shared height must exceed the slack. Boxes spanning 0 to 100 and
// 99 to 200 across share 1 point, so with a slack of 2 they do not overlap; boxes that are apart
// give a negative width or height.
bool overlaps(const engine::Rect& a, const engine::Rect& b, float slack) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > slack && h > slack;
}

// The sides of `inner` that stick out of `outer` by more than the slack.
std::string sidesOut(const engine::Rect& inner, const engine::Rect& outer) {
    std::string sides;
    auto add = [&sides](bool out, const char* side) {
        if (out) {
            sides += sides.empty() ? side : std::string(", ") + side;
        }
    };
    const float s = LayoutCheck::kSlack;
    add(inner.getMinX() < outer.getMinX() - s, "left");
    add(inner.getMaxX() > outer.getMaxX() + s, "right");
    add(inner.getMaxY() > outer.getMaxY() + s, "top");
    add(inner.getMinY() < outer.getMinY() - s, "bottom");
    return sides;
}

// A label's glyph pixels, as points of its own space with their coverage.
struct Ink {
    // The points, alpha and fill lists grow together, so one index means the same sample in each
    // of them.
    std::vector<engine::Vec2> points;
    std::vector<uint8_t> alpha;
    std::vector<bool> fill; // the text's own colour, not its outline
    engine::Rect bounds;    // in the label's space
    bool any = false;
};

uint32_t texel(const SDL_Surface* surface, int x, int y) {
    // The pitch is counted in bytes and may exceed the width of the pixels, so the row is found by
    // bytes before the cast to 32-bit pixels.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

bool nearColour(uint32_t argb, const engine::Color4B& c) {
    // The limit is on the sum of the three channel differences. Against white, (245, 240, 240)
    // differs by 10 + 15 + 15 = 40 and still matches; alpha plays no part.
    constexpr int kTolerance = 40;
    const int r = static_cast<int>((argb >> 16) & 0xff);
    const int g = static_cast<int>((argb >> 8) & 0xff);
    const int b = static_cast<int>(argb & 0xff);
    return std::abs(r - c.r) + std::abs(g - c.g) + std::abs(b - c.b) <= kTolerance;
}

// Scans every pixel for the exact bounds but keeps samples only on a coarse grid. Very thin or
// small text can therefore have bounds and no samples. A label without a texture or surface gives
// an empty result, which the text check skips.
Ink inkOf(engine::Label* label) {
    Ink ink;
    engine::Texture2D* texture = label->getTexture();
    if (!texture || !texture->getSurface()) {
        return ink;
    }
    SDL_Surface* surface = texture->getSurface();
    const engine::Rect picture = label->getPictureRect();
    const int w = surface->w;
    const int h = surface->h;
    const float sx = picture.size.width / static_cast<float>(w);
    const float sy = picture.size.height / static_cast<float>(h);
    // A picture of 200 by 48 has 9600 pixels; 9600 / 600 = 16, whose root is a stride of 4, so 50
    // by 12 = 600 places are looked at. Small pictures get a stride of 1.
    const int stride =
        std::max(1, static_cast<int>(std::sqrt(static_cast<double>(w) * h / kSamples)));
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t argb = texel(surface, x, y);
            const auto a = static_cast<uint8_t>(argb >> 24);
            if (a < kInkAlpha) {
                continue;
            }
            const float px = picture.getMinX() + (static_cast<float>(x) + 0.5f) * sx;
            // Surface rows run downwards while the label's y runs upwards, so row 0 lands at the
            // top edge. The half pixel aims at the pixel's centre, and the bounds below widen it
            // again to the pixel's edges.
            const float py = picture.getMaxY() - (static_cast<float>(y) + 0.5f) * sy;
            minX = std::min(minX, px - 0.5f * sx);
            maxX = std::max(maxX, px + 0.5f * sx);
            minY = std::min(minY, py - 0.5f * sy);
            maxY = std::max(maxY, py + 0.5f * sy);
            if (x % stride == 0 && y % stride == 0) {
                ink.points.emplace_back(px, py);
                ink.alpha.push_back(a);
                ink.fill.push_back(nearColour(argb, label->getTextColor()));
            }
        }
    }
    SDL_UnlockSurface(surface);
    // The bounds start inverted, so this holds only if at least one pixel passed the coverage
    // test.
    if (maxX > minX) {
        ink.any = true;
        ink.bounds = engine::Rect(minX, minY, maxX - minX, maxY - minY);
    }
    return ink;
}

Rgb framePixel(const engine::OffscreenRenderer& frame, const engine::Vec2& pixel) {
    const uint32_t argb =
        frame.readPixel(static_cast<int>(std::floor(pixel.x)), static_cast<int>(pixel.y));
    return {static_cast<double>((argb >> 16) & 0xff), static_cast<double>((argb >> 8) & 0xff),
            static_cast<double>(argb & 0xff)};
}

// The contrast most of the text's fill pixels reach against what lies under them: the
// outline where it is thick enough to read the text on, else the frame drawn without texts.
double textContrast(engine::Label* label, const Ink& ink, const engine::OffscreenRenderer& frame) {
    const engine::Color4B& text = label->getTextColor();
    const engine::Color3B& tint = label->getDisplayedColor();
    // The displayed tint multiplies the text colour: a channel of 200 under a tint of 128 is drawn
    // at about 100.
    const Rgb fill{text.r * tint.r / 255.0, text.g * tint.g / 255.0, text.b * tint.b / 255.0};
    // Two opacities combine, the node's displayed one and the text colour's own, each scaled to 0
    // to 1.
    const double opacity = label->getDisplayedOpacity() / 255.0 * text.a / 255.0;
    const bool outlined = label->getOutlineSize() >= LayoutCheck::kReadableOutline;
    const engine::Color4B& line = label->getEffectColor();
    const Rgb outline{static_cast<double>(line.r), static_cast<double>(line.g),
                      static_cast<double>(line.b)};
    // Takes a sample from the label's space through world space to the pixels of the background
    // frame.
    const engine::AffineTransform toPixels =
        label->getNodeToWorldTransform().concat(frame.getViewTransform());
    const engine::Size out = frame.getOutputSize();
    std::vector<double> ratios;
    for (size_t i = 0; i < ink.points.size(); ++i) {
        if (!ink.fill[i]) {
            continue;
        }
        const engine::Vec2 at = toPixels.apply(ink.points[i]);
        if (at.x < 0 || at.y < 0 || at.x >= out.width || at.y >= out.height) {
            continue;
        }
        const Rgb under = framePixel(frame, at);
        // A see-through outline lets the frame show through, so it is blended first and the fill
        // is then blended over that result.
        const Rgb behind = outlined ? mix(outline, under, opacity) : under;
        ratios.push_back(ratio(mix(fill, behind, opacity), behind));
    }
    // With nothing to measure, the highest possible ratio is returned, so no contrast fault is
    // reported.
    if (ratios.empty()) {
        return 21.0;
    }
    // Picks the ratio just above the allowed faint share. With 50 samples the index is 5, the
    // sixth lowest, so five stray pixels may fall below the limit. With fewer than 10 samples the
    // index is 0 and the lowest ratio decides.
    const size_t faint = static_cast<size_t>(kFaintShare * static_cast<double>(ratios.size()));
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(faint), ratios.end());
    return ratios[faint];
}

bool isPopup(const engine::Node* node) {
    return dynamic_cast<const GenericAlert*>(node) || dynamic_cast<const CrystalsAnim*>(node) ||
           dynamic_cast<const LoadingAnim*>(node);
}

// What one walk of the tree finds, in drawing order.
struct Found {
    struct Text {
        engine::Label* label;
        const engine::Node* button; // the button it is written on, or null
        const engine::Node* popup;
    };
    struct Piece {
        const engine::Node* node;
        const engine::Node* popup;
    };
    std::vector<Text> texts;
    std::vector<Piece> buttons;
    std::vector<const engine::Node*> hud;
    // The last popup the walk meets, hence the one drawn on top; null when there is none.
    const engine::Node* frontPopup = nullptr;
    bool level = false;
};

// Passed by value down the walk, so what a node sets reaches its own subtree and never its
// siblings.
struct WalkState {
    const engine::Node* button = nullptr;
    const engine::Node* popup = nullptr;
    bool inMap = false;
    bool inHudPiece = false;
};

void walk(engine::Node* node, WalkState state, const engine::Rect& window, Found& found) {
    // A hidden or fully transparent node takes its whole subtree out of the check.
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) {
        return;
    }
    if (dynamic_cast<GameScene*>(node)) {
        found.level = true;
    }
    if (dynamic_cast<engine::TMXTiledMap*>(node)) {
        state.inMap = true;
    }
    if (isPopup(node)) {
        state.popup = node;
        found.frontPopup = node;
    }
    const engine::Rect box = worldBox(node);
    const float windowArea = window.size.width * window.size.height;
    if (auto* label = dynamic_cast<engine::Label*>(node); label && !label->getString().empty()) {
        found.texts.push_back({label, state.button, state.popup});
    }
    // In a window of 960 by 640 the limit is 0.8 * 614400 = 491520 square points: an item of 200
    // by 80 is a button, while one that fills the window is left out.
    if (dynamic_cast<engine::MenuItem*>(node) &&
        box.size.width * box.size.height < kBackdropShare * windowArea) {
        found.buttons.push_back({node, state.popup});
        state.button = node;
    }
    const bool piece = dynamic_cast<engine::Sprite*>(node) ||
                       dynamic_cast<engine::MenuItem*>(node) || dynamic_cast<ToastAlert*>(node);
    // Only the outermost piece is kept. Its children are passed over, or a button would be
    // reported as overlapping its own icon. Map content, popup content, wide scenery and pieces
    // outside the window do not count either.
    if (piece && !state.inMap && !state.popup && !state.inHudPiece &&
        box.size.width < kSceneryShare * window.size.width && box.intersectsRect(window)) {
        found.hud.push_back(node);
        state.inHudPiece = true;
    }
    for (engine::Node* child : node->getChildren()) {
        walk(child, state, window, found);
    }
}

// Describes the node at the moment a fault is added, so the faults hold text and no pointers into
// the scene.
class Report {
public:
    void add(const engine::Node* node, const std::string& what) {
        faults.push_back({describe(node), what});
    }
    std::vector<LayoutFault> faults;
};

// One text can collect several faults, as the window, box, button and contrast tests do not
// exclude each other. The edges tested are those of the visible glyphs, not of the label's content
// box, which may hold empty margins.
void checkText(const Found::Text& text, const engine::Node* frontPopup,
               const engine::OffscreenRenderer* background, const engine::Rect& window,
               Report& report) {
    engine::Label* label = text.label;
    const Ink ink = inkOf(label);
    if (!ink.any) {
        return;
    }
    const engine::Rect inkBox = label->getNodeToWorldTransform().apply(ink.bounds);
    if (!inkBox.intersectsRect(window)) {
        return; // off screen until it moves in (a page not turned to)
    }
    if (const std::string out = sidesOut(inkBox, window); !out.empty()) {
        report.add(label, "text runs past the window (" + out + ")");
    }
    const engine::Size& dims = label->getDimensions();
    // Only a label with both a width and a height set has a box to run out of.
    if (dims.width > 0 && dims.height > 0) {
        if (const std::string out = sidesOut(inkBox, worldBox(label)); !out.empty()) {
            report.add(label, "text runs out of its box (" + out + ")");
        }
    }
    if (text.button) {
        if (const std::string out = sidesOut(inkBox, worldBox(text.button)); !out.empty()) {
            report.add(label, "text runs out of its button (" + out + ")");
        }
    }
    // Under a modal popup's dimmed backdrop a text is not meant to be read.
    const bool dimmed = dynamic_cast<const GenericAlert*>(frontPopup) && text.popup != frontPopup;
    // Texts on the front popup itself are still measured, and so are all texts when the front
    // popup is not a GenericAlert.
    if (background && !dimmed) {
        const double contrast = textContrast(label, ink, *background);
        if (contrast < LayoutCheck::kMinContrast) {
            char what[64];
            std::snprintf(what, sizeof what, "contrast %.1f:1, below %.1f:1", contrast,
                          LayoutCheck::kMinContrast);
            report.add(label, what);
        }
    }
}

void checkPieces(const Found& found, Report& report) {
    // Only the front popup's buttons can be pressed while it is up.
    std::vector<const engine::Node*> front;
    for (const auto& button : found.buttons) {
        // Without a popup both sides are null, so this picks the buttons that lie outside popups.
        if (button.popup == found.frontPopup) {
            front.push_back(button.node);
        }
    }
    for (size_t i = 0; i < front.size(); ++i) {
        for (size_t j = i + 1; j < front.size(); ++j) {
            // A button nested in another one overlaps it by design, so such pairs are passed over.
            // Starting j after i reports a pair once, against the button met later in the walk.
            if (!front[i]->contains(front[j]) && !front[j]->contains(front[i]) &&
                overlaps(worldBox(front[i]), worldBox(front[j]), LayoutCheck::kSlack)) {
                report.add(front[j], "button overlaps " + describe(front[i]));
            }
        }
    }
    if (!found.level) {
        return;
    }
    // The level's head-up display: its pieces apart, and no popup button over them.
    const auto& hud = found.hud;
    for (size_t i = 0; i < hud.size(); ++i) {
        for (size_t j = i + 1; j < hud.size(); ++j) {
            if (overlaps(worldBox(hud[i]), worldBox(hud[j]), LayoutCheck::kSlack)) {
                report.add(hud[j], "overlaps the HUD's " + describe(hud[i]));
            }
        }
    }
    // Without a popup the front buttons can themselves be in the HUD list, and the loop below
    // would report such a button as overlapping itself.
    if (!found.frontPopup) {
        return;
    }
    for (const engine::Node* button : front) {
        for (const engine::Node* piece : hud) {
            if (overlaps(worldBox(button), worldBox(piece), LayoutCheck::kSlack)) {
                report.add(button, "button overlaps the HUD's " + describe(piece));
            }
        }
    }
}

} // namespace

double LayoutCheck::contrastRatio(unsigned rgbA, unsigned rgbB) {
    auto rgb = [](unsigned v) {
        return Rgb{static_cast<double>((v >> 16) & 0xff), static_cast<double>((v >> 8) & 0xff),
                   static_cast<double>(v & 0xff)};
    };
    return ratio(rgb(rgbA), rgb(rgbB));
}

std::vector<LayoutFault> LayoutCheck::check(engine::Node* root,
                                            const engine::OffscreenRenderer* background,
                                            const engine::Rect& window) {
    Found found;
    // The walk has to finish before any text is checked: a popup found late in the tree decides
    // whether earlier texts are dimmed.
    walk(root, {}, window, found);
    Report report;
    for (const auto& text : found.texts) {
        checkText(text, found.frontPopup, background, window, report);
    }
    checkPieces(found, report);
    return report.faults;
}

std::vector<engine::Node*> LayoutCheck::hideLabels(engine::Node* root) {
    std::vector<engine::Node*> hidden;
    root->enumerate([&hidden](engine::Node* node) {
        // Labels that were already hidden stay off the list, so showAgain does not reveal them.
        if (dynamic_cast<engine::Label*>(node) && node->isVisible()) {
            node->setVisible(false);
            hidden.push_back(node);
        }
        return false;
    });
    return hidden;
}

// The list holds plain pointers, so the nodes must still exist when this is called.
void LayoutCheck::showAgain(const std::vector<engine::Node*>& hidden) {
    for (engine::Node* node : hidden) {
        node->setVisible(true);
    }
}
