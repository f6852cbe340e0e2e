/*
 * Shows text as a texture that is rebuilt only when something it depends on has changed. Setters
 * alter the style and raise dirty flags: one for the layout, which measures the text in points,
 * and one for the picture rendered from it. Layout runs early when the content size depends on the
 * text, while rendering waits until draw() or getTexture() needs the picture. draw() first picks a
 * render scale from the renderer's view, then refreshes the picture and draws it at point size.
 */
#include "engine/scene/Label.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// An outline width given as -1 means the usual thin one.
constexpr int kDefaultOutlineWidth = 1;
// Text is rendered for the window's scale in quarter steps, between these bounds.
constexpr float kRenderScaleSteps = 4.0f;
// Also keeps a very small view from rounding to scale 0, by which updatePicture() divides.
constexpr float kMinRenderScale = 0.25f;
constexpr float kMaxRenderScale = 4.0f;

// The style both factories start from: a font, its size and the box the text is set in.
TextStyle boxStyle(const std::string& fontFile, float fontSize, const Size& dimensions,
                   TextHAlignment hAlign, TextVAlignment vAlign) {
    TextStyle style;
    style.fontFile = fontFile;
    style.fontSize = fontSize;
    style.dimensions = dimensions;
    style.hAlign = hAlign;
    style.vAlign = vAlign;
    return style;
}
} // namespace

Label* Label::create() {
    auto* label = new Label();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithStyle(const std::string& text, const TextStyle& style) {
    auto* label = new Label();
    if (!label->initWith(text, style)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithStyle(text, boxStyle(fontFile, fontSize, dimensions, hAlign, vAlign));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign,
                                   TextVAlignment vAlign) {
    TextStyle style = boxStyle(font, fontSize, dimensions, hAlign, vAlign);
    // System fonts share the fontFile field; this flag alone tells the two kinds apart.
    style.systemFont = true;
    return createWithStyle(text, style);
}

bool Label::init() {
    if (!Node::init()) {
        return false;
    }
    // Centres the label on its position.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Label::initWith(const std::string& text, const TextStyle& style) {
    if (!init()) {
        return false;
    }
    // Text and style must both be in place before changed(), which may lay the text out at once.
    _text = text;
    _style = style;
    changed();
    return true;
}

void Label::changed() {
    _layoutDirty = true;
    _pictureDirty = true;
    // With a whole box the content size is known without measuring anything.
    if (_style.dimensions.width > 0 && _style.dimensions.height > 0 &&
        _overflow != Overflow::RESIZE_HEIGHT) {
        setContentSize(_style.dimensions);
    } else {
        // The size depends on the text here, so it is measured now: a box of 200 x 0 gets its
        // height from the layout, while 200 x 50 skips this unless the height is to grow.
        updateLayout();
    }
}

void Label::updateLayout() {
    if (!_layoutDirty) {
        return;
    }
    // Cleared before the work, so a layout that fails is not tried again until the next change;
    // the content size then falls back to the box.
    _layoutDirty = false;
    _layout = FontRenderer::layout(_text, layoutStyle());
    Size content = _layout.ok ? _layout.contentSize : _style.dimensions;
    setContentSize(content);
}

void Label::updatePicture() {
    updateLayout();
    if (!_pictureDirty) {
        return;
    }
    _pictureDirty = false;
    FontRenderer::Picture picture;
    if (_renderScale == 1.0f) {
        // At scale 1 the cached layout already fits the output and is reused.
        picture = FontRenderer::render(_layout, layoutStyle());
        _pictureRect = picture.rect;
    } else {
        // The same text laid out at the output's scale, then drawn back at point size.
        const float s = _renderScale;
        // Layout and style are scaled copies. The members stay in points, so content size and
        // reported font size do not vary with the window.
        TextStyle scaled = layoutStyle();
        scaled.fontSize *= s;
        // The outline is a whole number: width 1 stays 1 at scale 1.25, becomes 2 at 1.5 and
        // vanishes at 0.25.
        scaled.outlineSize = static_cast<int>(std::lround(scaled.outlineSize * s));
        scaled.dimensions = Size(scaled.dimensions.width * s, scaled.dimensions.height * s);
        TextLayout layout = FontRenderer::layout(_text, scaled);
        picture = FontRenderer::render(layout, scaled);
        const Rect& r = picture.rect;
        // Back to points: a picture 300 wide at scale 1.5 covers 200 points.
        _pictureRect = Rect(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s);
    }
    ++_renderCount;
    // Nothing was rendered, so the old texture is dropped rather than left showing earlier text.
    if (!picture.surface) {
        _texture.reset();
        return;
    }
    // A count of 1 means that only this label holds the texture, so its surface can be replaced in
    // place. If another owner holds it, a new texture is made and theirs keeps its picture.
    if (_texture && _texture->getReferenceCount() == 1) {
        _texture->setSurface(picture.surface.release());
    } else {
        _texture = Texture2D::createWithSurface(picture.surface.release());
    }
}

TextStyle Label::layoutStyle() const {
    TextStyle style = _style;
    if (_overflow == Overflow::RESIZE_HEIGHT) {
        // Only the copy loses its height; _style keeps the requested one for when the overflow
        // mode changes back.
        style.dimensions.height = 0;
    }
    return style;
}

void Label::setString(const std::string& text) {
    if (text != _text) {
        _text = text;
        changed();
    }
}

void Label::setTextColor(const Color4B& color) {
    if (color != _style.textColor) {
        _style.textColor = color;
        _pictureDirty = true; // colour alone does not move any line
    }
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    // Any negative width selects the default. Zero is kept and means no outline, as after
    // disableEffect().
    int size = outlineSize < 0 ? kDefaultOutlineWidth : outlineSize;
    if (color != _style.outlineColor || size != _style.outlineSize) {
        _style.outlineColor = color;
        _style.outlineSize = size;
        changed();
    }
}

void Label::disableEffect() {
    if (_style.outlineSize != 0) {
        _style.outlineSize = 0;
        changed();
    }
}

void Label::setOverflow(Overflow overflow) {
    if (overflow != _overflow) {
        _overflow = overflow;
        // Shrinking is done by the layout, so it travels in the style. Clamping is applied in
        // draw(), and growing in layoutStyle().
        _style.shrinkToFit = overflow == Overflow::SHRINK;
        changed();
    }
}

void Label::setShrinkOverhangsLastLine(bool overhang) {
    if (overhang != _style.overhangLastLine) {
        _style.overhangLastLine = overhang;
        changed();
    }
}

void Label::setDimensions(float width, float height) {
    Size dimensions(width, height);
    if (dimensions != _style.dimensions) {
        _style.dimensions = dimensions;
        changed();
    }
}

void Label::setAlignment(TextHAlignment hAlign) {
    setHorizontalAlignment(hAlign);
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    setHorizontalAlignment(hAlign);
    setVerticalAlignment(vAlign);
}

void Label::setHorizontalAlignment(TextHAlignment hAlign) {
    if (hAlign != _style.hAlign) {
        _style.hAlign = hAlign;
        // The cached layout is kept; the new alignment reaches the picture through the style
        // handed to the renderer.
        _pictureDirty = true;
    }
}

void Label::setVerticalAlignment(TextVAlignment vAlign) {
    if (vAlign != _style.vAlign) {
        _style.vAlign = vAlign;
        _pictureDirty = true;
    }
}

// Leaves the system-font flag alone, so a label keeps the kind of font it was created with.
void Label::setFontFile(const std::string& fontFile) {
    if (fontFile != _style.fontFile) {
        _style.fontFile = fontFile;
        changed();
    }
}

void Label::setFontSize(float size) {
    if (size != _style.fontSize) {
        _style.fontSize = size;
        changed();
    }
}

// May run a pending layout, hence not const.
float Label::getRenderingFontSize() {
    updateLayout();
    return static_cast<float>(_layout.fontSize);
}

int Label::getStringNumLines() {
    updateLayout();
    return static_cast<int>(_layout.lines.size());
}

Texture2D* Label::getTexture() {
    // Uses the scale chosen by the last draw(), or 1 before the first one.
    updatePicture();
    return _texture.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& toWorld, const DrawState& state) {
    if (_text.empty() || state.opacity == 0) {
        return;
    }
    const AffineTransform& view = renderer.getViewTransform();
    // The square root of the view's area scale, which rotation does not affect. A view scaled by
    // 1.3 gives 5.2 quarter steps, rounded to 5, so the text is rendered at 1.25. Rounding spares
    // a new picture for every small resize.
    float scale = std::sqrt(std::fabs(view.a * view.d - view.b * view.c));
    scale = std::clamp(std::round(scale * kRenderScaleSteps) / kRenderScaleSteps, kMinRenderScale,
                       kMaxRenderScale);
    if (scale != _renderScale) {
        _renderScale = scale;
        _pictureDirty = true;
    }
    updatePicture();
    if (!_texture) {
        return;
    }
    Rect local = _pictureRect;
    Rect texels(0, 0, static_cast<float>(_texture->getPixelsWide()),
                static_cast<float>(_texture->getPixelsHigh()));
    if (_overflow == Overflow::CLAMP && _contentSize.width > 0 && _contentSize.height > 0) {
        // Only what lies inside the box; texel rows run downwards from the picture's top.
        float x0 = std::max(local.getMinX(), 0.0f);
        float y0 = std::max(local.getMinY(), 0.0f);
        float x1 = std::min(local.getMaxX(), _contentSize.width);
        float y1 = std::min(local.getMaxY(), _contentSize.height);
        // The picture lies wholly outside the box.
        if (x1 <= x0 || y1 <= y0) {
            return;
        }
        texels = Rect(x0 - local.getMinX(), local.getMaxY() - y1, x1 - x0, y1 - y0);
        local = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The node's colour and opacity are applied while drawing, so fades and tints need no new
    // picture; the text colour is part of the picture itself.
    renderer.drawTexturedRect(_texture.get(), toWorld, local, texels, false, false, false,
                              Color4B(state.color, state.opacity));
}

std::string Label::getDescription() const {
    return "Label";
}

} // namespace engine
