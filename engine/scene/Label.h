#pragma once

#include "engine/core/RefPtr.h"
#include "engine/media/FontRenderer.h"
#include "engine/media/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

// A text node. Its picture is rendered once and kept; it is rendered again only when the
// text, font, size or style changes. With a box (dimensions) the content size is the box.
class Label : public Node {
public:
    enum class Overflow { NONE, CLAMP, SHRINK, RESIZE_HEIGHT };

    static Label* create();
    // A font file found through FileUtils (or an absolute path).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // The platform's text renderer: shapes right-to-left scripts, and falls back to a desktop
    // font when the named one is not found.
    static Label* createWithSystemFont(const std::string& text, const std::string& font,
                                       float fontSize, const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _style.textColor; }
    void enableOutline(const Color4B& color, int outlineSize = -1);
    void disableEffect();
    int getOutlineSize() const { return _style.outlineSize; }
    const Color4B& getEffectColor() const { return _style.outlineColor; }

    void setOverflow(Overflow overflow);
    // With SHRINK: the text may overhang its box's height by less than one line before it
    // shrinks (the last line starts inside the box).
    void setShrinkOverhangsLastLine(bool overhang);
    Overflow getOverflow() const { return _overflow; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _style.dimensions; }
    void setWidth(float width) { setDimensions(width, _style.dimensions.height); }
    void setHeight(float height) { setDimensions(_style.dimensions.width, height); }
    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign);
    void setVerticalAlignment(TextVAlignment vAlign);
    TextHAlignment getHorizontalAlignment() const { return _style.hAlign; }
    TextVAlignment getVerticalAlignment() const { return _style.vAlign; }

    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return _style.fontFile; }
    void setSystemFontName(const std::string& font) { setFontFile(font); }
    const std::string& getSystemFontName() const { return _style.fontFile; }
    void setFontSize(float size);
    void setSystemFontSize(float size) { setFontSize(size); }
    float getFontSize() const { return _style.fontSize; }
    float getSystemFontSize() const { return _style.fontSize; }
    bool isSystemFont() const { return _style.systemFont; }

    // After layout: the size actually used (smaller when shrunk to fit) and the line count.
    float getRenderingFontSize();
    int getStringNumLines();
    // How many times the picture has been rendered (it is cached between changes).
    unsigned getRenderCount() const { return _renderCount; }
    // The picture, rendered now if it is out of date; null for an empty text.
    Texture2D* getTexture();
    // Where that picture lies in the label's own space (y up), rendered now if out of date.
    const Rect& getPictureRect() {
        updatePicture();
        return _pictureRect;
    }

    void draw(Renderer& renderer, const AffineTransform& toWorld, const DrawState& state) override;
    std::string getDescription() const override;

protected:
    Label() = default;
    static Label* createWithStyle(const std::string& text, const TextStyle& style);
    bool initWith(const std::string& text, const TextStyle& style);
    void changed();
    // The style the text is laid out in: a box that grows with the text has no height.
    TextStyle layoutStyle() const;
    void updateLayout();
    void updatePicture();

    std::string _text;
    TextStyle _style;
    Overflow _overflow = Overflow::NONE;

    bool _layoutDirty = true;
    bool _pictureDirty = true;
    TextLayout _layout;
    RefPtr<Texture2D> _texture;
    Rect _pictureRect;
    unsigned _renderCount = 0;
    // Output pixels per point the picture is rendered for (the window's scale of the design
    // space, in quarter steps), so that text stays sharp in a large window.
    float _renderScale = 1.0f;
};

} // namespace engine
