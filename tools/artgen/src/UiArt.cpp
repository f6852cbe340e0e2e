// Buttons, pads, boxes and popups. Buttons carry icons only; captions are the game's labels.
#include "Painters.h"

#include <cmath>

namespace artgen {

// Has to stay outside the unnamed namespace below, so that it refers to the shared function and
// not to a local one.
void drawCoin(Canvas& c, double x, double y, double r, double turn);

namespace {

enum class Icon {
    Quit,
    Options,
    Help,
    Play,
    Back,
    Continue,
    Replay,
    Abort,
    Pause,
    SoundOn,
    SoundOff,
    None
};

// Draws an icon around (cx, cy), with all its measures as multiples of s, so one drawing serves
// each button size. Angles follow cairo: y points down, so they grow clockwise and -pi/2 is up.
void icon(Canvas& c, Icon ic, double cx, double cy, double s) {
    Rgb w = hex(0xffffff);
    switch (ic) {
    case Icon::Quit:
        cairo_new_path(c.cr());
        // The arc sweeps from -0.3 pi to 1.3 pi, which leaves a gap of 0.4 pi centred on the top,
        // where the bar goes. It is traced twice, wide in ink and then narrower in white, so an
        // ink rim of 0.06 s remains on either side.
        cairo_arc(c.cr(), cx, cy + s * 0.05, s * 0.5, -M_PI * 0.3, M_PI * 1.3);
        c.stroke(kInk, s * 0.26);
        cairo_new_path(c.cr());
        cairo_arc(c.cr(), cx, cy + s * 0.05, s * 0.5, -M_PI * 0.3, M_PI * 1.3);
        c.stroke(w, s * 0.14);
        c.limb(cx, cy - s * 0.6, cx, cy - s * 0.05, w, s * 0.26);
        break;
    case Icon::Options:
        // Eight teeth, 45 degrees apart, all start at the centre; the disc painted next hides
        // where they meet.
        for (int k = 0; k < 8; ++k) {
            double a = k * M_PI / 4;
            c.limb(cx, cy, cx + std::cos(a) * s * 0.62, cy + std::sin(a) * s * 0.62, w, s * 0.3);
        }
        c.circle(cx, cy, s * 0.45);
        c.fillOutline(w, 3);
        c.circle(cx, cy, s * 0.18);
        // The blue matches the colour of button_options below, which makes the hub look like a
        // hole. Change the two together.
        c.fillOutline(hex(0x3a8ae8), 3);
        break;
    case Icon::Help:
        cairo_new_path(c.cr());
        // The hook starts at the left, passes over the top to the lower right, and the line then
        // brings it back to the middle and down. The dot is separate.
        cairo_arc(c.cr(), cx, cy - s * 0.25, s * 0.32, M_PI * 1.0, M_PI * 2.35);
        cairo_line_to(c.cr(), cx, cy + s * 0.2);
        c.stroke(kInk, s * 0.3);
        cairo_new_path(c.cr());
        cairo_arc(c.cr(), cx, cy - s * 0.25, s * 0.32, M_PI * 1.0, M_PI * 2.35);
        cairo_line_to(c.cr(), cx, cy + s * 0.2);
        c.stroke(w, s * 0.17);
        c.circle(cx, cy + s * 0.52, s * 0.12);
        c.fillOutline(w, 3);
        break;
    // Both share one triangle; the buttons that use them differ in size.
    case Icon::Play:
    case Icon::Continue:
        c.polygon(
            {{cx - s * 0.4, cy - s * 0.55}, {cx + s * 0.55, cy}, {cx - s * 0.4, cy + s * 0.55}});
        c.fillOutline(w, 4);
        break;
    case Icon::Back:
        c.polygon(
            {{cx + s * 0.4, cy - s * 0.55}, {cx - s * 0.55, cy}, {cx + s * 0.4, cy + s * 0.55}});
        c.fillOutline(w, 4);
        break;
    case Icon::Replay:
        cairo_new_path(c.cr());
        // The ring is left open at the upper right. The arrowhead is painted last and covers the
        // arc's end at 1.6 pi.
        cairo_arc(c.cr(), cx, cy, s * 0.45, M_PI * 0.1, M_PI * 1.6);
        c.stroke(kInk, s * 0.28);
        cairo_new_path(c.cr());
        cairo_arc(c.cr(), cx, cy, s * 0.45, M_PI * 0.1, M_PI * 1.6);
        c.stroke(w, s * 0.15);
        c.polygon({{cx + s * 0.1, cy - s * 0.75},
                   {cx + s * 0.5, cy - s * 0.45},
                   {cx + s * 0.05, cy - s * 0.2}});
        c.fillOutline(w, 3);
        break;
    case Icon::Abort: // home
        c.polygon({{cx, cy - s * 0.6},
                   {cx + s * 0.6, cy},
                   {cx + s * 0.4, cy},
                   {cx + s * 0.4, cy + s * 0.55},
                   {cx - s * 0.4, cy + s * 0.55},
                   {cx - s * 0.4, cy},
                   {cx - s * 0.6, cy}});
        c.fillOutline(w, 4);
        // The door ends level with the bottom of the walls, and its red is that of button_abort,
        // so it looks cut out.
        c.roundRect(cx - s * 0.12, cy + s * 0.15, s * 0.24, s * 0.4, 2);
        c.fillOutline(hex(0xe8413c), 3);
        break;
    case Icon::Pause:
        c.roundRect(cx - s * 0.4, cy - s * 0.5, s * 0.28, s, 4);
        c.fillOutline(w, 4);
        c.roundRect(cx + s * 0.12, cy - s * 0.5, s * 0.28, s, 4);
        c.fillOutline(w, 4);
        break;
    // Both states share the speaker. Switched on, it gets two arcs of radius 0.25 s and 0.5 s
    // around its mouth; switched off, a red cross in the same place.
    case Icon::SoundOn:
    case Icon::SoundOff:
        c.polygon({{cx - s * 0.55, cy - s * 0.2},
                   {cx - s * 0.25, cy - s * 0.2},
                   {cx + s * 0.1, cy - s * 0.55},
                   {cx + s * 0.1, cy + s * 0.55},
                   {cx - s * 0.25, cy + s * 0.2},
                   {cx - s * 0.55, cy + s * 0.2}});
        c.fillOutline(w, 4);
        if (ic == Icon::SoundOn) {
            for (int k = 1; k <= 2; ++k) {
                cairo_new_path(c.cr());
                cairo_arc(c.cr(), cx + s * 0.1, cy, s * 0.25 * k, -M_PI * 0.3, M_PI * 0.3);
                c.stroke(w, s * 0.1);
            }
        } else {
            c.limb(cx + s * 0.25, cy - s * 0.3, cx + s * 0.75, cy + s * 0.3, hex(0xff3b30),
                   s * 0.2);
            c.limb(cx + s * 0.75, cy - s * 0.3, cx + s * 0.25, cy + s * 0.3, hex(0xff3b30),
                   s * 0.2);
        }
        break;
    case Icon::None:
        break;
    }
}

// Expects a canvas of size x (size + 6); the extra height holds the darker disc 5 px below the
// face. With size 110 the radius is 51, so that disc ends at y 111 of 116. Pressing drops the face
// by 3 px, darkens it and omits the lower disc, so the button seems pushed in.
void roundButton(Canvas& c, int size, Rgb colour, Icon ic, bool pressed) {
    double r = size / 2.0 - 4, cx = size / 2.0, cy = size / 2.0 + (pressed ? 3 : 0);
    if (!pressed) {
        c.circle(cx, cy + 5, r);
        c.fill(shade(colour, 0.55));
    }
    c.circle(cx, cy, r);
    c.fillOutline(pressed ? shade(colour, 0.8) : colour, 5);
    c.ellipse(cx, cy - r * 0.45, r * 0.6, r * 0.28);
    c.fill(hex(0xffffff), 0.25);
    icon(c, ic, cx, cy, r * 0.62);
}

// The same idea for caption buttons: the face moves from y 2 to 6 when pressed and the lower plate
// goes away. With h = 90 the face covers 2..81 raised and 6..85 pressed, both inside the frame, so
// the two pictures can be swapped without resizing.
void rectButton(Canvas& c, int w, int h, Rgb colour, bool pressed) {
    double y = pressed ? 6 : 2;
    if (!pressed) {
        c.roundRect(3, 8, w - 6, h - 11, 22);
        c.fill(shade(colour, 0.55));
    }
    c.roundRect(3, y, w - 6, h - 11, 22);
    c.fillOutline(pressed ? shade(colour, 0.8) : colour, 5);
    c.roundRect(16, y + 6, w - 32, (h - 11) * 0.3, 10);
    c.fill(hex(0xffffff), 0.3);
}

// The shape is inset by 3 px so that the 5 px outline, centred on its edge, stays inside the given
// rectangle. box_text fills its whole canvas this way without a cut border.
void panel(Canvas& c, double x, double y, double w, double h, Rgb colour) {
    c.roundRect(x + 3, y + 3, w - 6, h - 6, 22);
    c.fillOutline(colour, 5);
    c.roundRect(x + 12, y + 12, w - 24, h - 24, 16);
    c.stroke(shade(colour, 0.82), 3);
}

void clock(Canvas& c, double cx, double cy, double r) {
    c.circle(cx, cy, r);
    c.fillOutline(hex(0xffffff), 4);
    // The long hand points up and the short one right, which reads as three o'clock.
    c.line(cx, cy, cx, cy - r * 0.65, kInk, 4);
    c.line(cx, cy, cx + r * 0.45, cy, kInk, 4);
    c.roundRect(cx - 6, cy - r - 8, 12, 8, 2);
    c.fillOutline(hex(0xe8413c), 2.5);
}

// State 0 is green, 1 is grey with a lock and any other value gold with a coin. The numbering has
// to agree with the list of file names in paintUiFrames.
void levelBox(Canvas& c, int state) {
    // 190 x 180; the number sits in (18, 45)..(170, 109) from the bottom left, the stars at
    // y 120..132 above the box's top row.
    Rgb col = state == 0 ? hex(0x6fcf3a) : state == 1 ? hex(0x9aa0ab) : hex(0xffc21f);
    c.roundRect(6, 54, 178, 120, 26);
    c.fillOutline(col, 6);
    c.roundRect(18, 66, 154, 64, 16);
    c.fill(hex(0xffffff), 0.55);
    if (state == 1) { // lock
        c.roundRect(150, 118, 30, 26, 5);
        c.fillOutline(hex(0x5a5f6a), 3);
        cairo_new_path(c.cr());
        // With y pointing down, pi to 2 pi is the upper half circle. Its centre lies on the top
        // edge of the lock's body, so the shackle rises out of it.
        cairo_arc(c.cr(), 165, 118, 9, M_PI, 2 * M_PI);
        c.stroke(kInk, 4);
    } else if (state == 2) {
        drawCoin(c, 165, 140, 16, 0);
    }
}

} // namespace

void paintUiFrames(Studio& s) {
    // One row makes two pictures, the name with .png and with _pressed.png. The size is both the
    // width of the frame and the measure roundButton scales from.
    struct B {
        const char* name;
        Icon icon;
        Rgb colour;
        int size;
    };
    const B buttons[] = {
        {"button_quit", Icon::Quit, hex(0xe8413c), 110},
        {"button_options", Icon::Options, hex(0x3a8ae8), 110},
        {"button_help", Icon::Help, hex(0xb05ae8), 110},
        {"button_play", Icon::Play, hex(0x4cc23a), 180},
        {"button_back", Icon::Back, hex(0xff9a1f), 100},
        {"button_continue", Icon::Continue, hex(0x4cc23a), 130},
        {"button_replay", Icon::Replay, hex(0x3a8ae8), 130},
        {"button_abort", Icon::Abort, hex(0xe8413c), 130},
        {"button_pause", Icon::Pause, hex(0xff9a1f), 110},
    };
    for (const B& b : buttons) {
        B copy = b;
        s.still(std::string(b.name) + ".png", b.size, b.size + 6, TrimMode::Full,
                [copy](Canvas& c) { roundButton(c, copy.size, copy.colour, copy.icon, false); });
        s.still(std::string(b.name) + "_pressed.png", b.size, b.size + 6, TrimMode::Full,
                [copy](Canvas& c) { roundButton(c, copy.size, copy.colour, copy.icon, true); });
    }
    // The pause popup's audio switch: the same size as its neighbours.
    s.still("button_sound_on_pressed.png", 130, 136, TrimMode::Full,
            [](Canvas& c) { roundButton(c, 130, hex(0x4cc23a), Icon::SoundOn, true); });
    s.still("button_sound_off.png", 130, 136, TrimMode::Full,
            [](Canvas& c) { roundButton(c, 130, hex(0x9aa0ab), Icon::SoundOff, false); });
    // Caption buttons, 240 x 90: the caption box is 227 x 55 at (7, 17).
    s.still("button_rect.png", 240, 90, TrimMode::Full,
            [](Canvas& c) { rectButton(c, 240, 90, hex(0xffc21f), false); });
    s.still("button_rect_pressed.png", 240, 90, TrimMode::Full,
            [](Canvas& c) { rectButton(c, 240, 90, hex(0xffc21f), true); });
    // On and off differ only in colour; both use the raised shape.
    s.still("button_rect_on.png", 240, 90, TrimMode::Full,
            [](Canvas& c) { rectButton(c, 240, 90, hex(0x6fcf3a), false); });
    s.still("button_rect_off.png", 240, 90, TrimMode::Full,
            [](Canvas& c) { rectButton(c, 240, 90, hex(0xb0b5bf), false); });
    // Pads: left arrow (mirrored for right), jump.
    for (bool on : {false, true}) {
        s.still(on ? "pad_on.png" : "pad_off.png", 130, 130, TrimMode::Full, [on](Canvas& c) {
            c.circle(65, 65, 60);
            c.fillOutline(on ? hex(0xffc21f) : hex(0xffffff), 5);
            c.polygon({{30, 65}, {80, 30}, {80, 100}});
            c.fillOutline(on ? hex(0xffffff) : hex(0x3a8ae8), 4);
        });
        s.still(on ? "pad_up_on.png" : "pad_up_off.png", 150, 150, TrimMode::Full, [on](Canvas& c) {
            c.circle(75, 75, 70);
            c.fillOutline(on ? hex(0xffc21f) : hex(0xffffff), 5);
            c.polygon({{75, 30}, {115, 90}, {35, 90}});
            c.fillOutline(on ? hex(0xffffff) : hex(0x4cc23a), 4);
            // The shaft starts at y 88, just above the arrowhead's base at 90, so no gap shows
            // between them.
            c.roundRect(62, 88, 26, 26, 4);
            c.fillOutline(on ? hex(0xffffff) : hex(0x4cc23a), 4);
        });
    }
    // HUD boxes, 230 x 110: the label box 130 x 70 at (84, 32) from the bottom left.
    s.still("box_time.png", 230, 110, TrimMode::Full, [](Canvas& c) {
        panel(c, 30, 8, 196, 98, hex(0xfff4d6));
        // Painted after the panel because it overlaps the left edge: the clock spans x 10 to 86
        // while the panel begins at 33. The coin in the next box sits at the same centre.
        clock(c, 48, 56, 38);
    });
    s.still("box_coins.png", 230, 110, TrimMode::Full, [](Canvas& c) {
        panel(c, 30, 8, 196, 98, hex(0x3a4a6a));
        drawCoin(c, 48, 56, 40, 0);
    });
    s.still("box_coins_add.png", 48, 48, TrimMode::Full, [](Canvas& c) {
        c.circle(24, 24, 21);
        c.fillOutline(hex(0x4cc23a), 3.5);
        c.limb(24, 12, 24, 36, hex(0xffffff), 9);
        c.limb(12, 24, 36, 24, hex(0xffffff), 9);
    });
    // The loop value serves both as index into the names and as the state for levelBox, so the
    // order of the names is fixed by that function.
    for (int st = 0; st < 3; ++st) {
        const char* n[] = {"box_stars_on.png", "box_stars_off.png", "box_stars_pay.png"};
        s.still(n[st], 190, 180, TrimMode::Full, [st](Canvas& c) { levelBox(c, st); });
    }
    // Text box for toasts, popups and the help book: labels of 410 x 95 in the middle.
    s.still("box_text.png", 460, 150, TrimMode::Full,
            [](Canvas& c) { panel(c, 0, 0, 460, 150, hex(0xfff4d6)); });
    // Coin heaps of growing worth.
    s.still("coins_1.png", 60, 60, TrimMode::Full, [](Canvas& c) { drawCoin(c, 30, 30, 26, 0); });
    // The daily calendar hangs them in 85-point columns above the day text: at most 60 high.
    s.still("coins_2.png", 72, 60, TrimMode::Full, [](Canvas& c) {
        // Later coins cover earlier ones, so the upper coin comes last. The heap spans y 2.5 to
        // 54.5 before outlines, inside the 60 px frame.
        drawCoin(c, 24, 36, 18.5, 0);
        drawCoin(c, 44, 33, 18.5, 0.08);
        drawCoin(c, 34, 21, 18.5, 0);
    });
    s.still("coins_3.png", 72, 60, TrimMode::Full, [](Canvas& c) {
        // Rows of four, three and one, from the bottom up. Coins of radius 13 stand 14 px apart
        // and so overlap, and each row is centred on x 36, half the frame's width.
        for (int k = 0; k < 4; ++k) {
            drawCoin(c, 15 + k * 14, 44, 13, 0.04 * k);
        }
        for (int k = 0; k < 3; ++k) {
            drawCoin(c, 22 + k * 14, 31, 13, 0);
        }
        drawCoin(c, 36, 18, 13, 0);
    });
    s.still("coins_4.png", 150, 124, TrimMode::Full, [](Canvas& c) {
        // The box goes first so that the row of coins at y 52 covers its upper edge at 56. The
        // band at y 86 is drawn last, below the coins, which reach down to 74.
        c.roundRect(10, 56, 130, 64, 10);
        c.fillOutline(hex(0xa8652a), 4);
        for (int k = 0; k < 5; ++k) {
            drawCoin(c, 26 + k * 25, 52, 22, 0.05 * k);
        }
        drawCoin(c, 50, 30, 22, 0);
        drawCoin(c, 90, 28, 22, 0.1);
        c.line(10, 86, 140, 86, hex(0xffc21f), 5);
    });
    // Reuses the icon of the help button, so a change to that drawing shows up here as well.
    s.still("question.png", 84, 84, TrimMode::Full, [](Canvas& c) {
        c.circle(42, 42, 38);
        c.fillOutline(hex(0xb05ae8), 4);
        icon(c, Icon::Help, 42, 42, 26);
    });
    s.still("rewarded.png", 110, 84, TrimMode::Full, [](Canvas& c) {
        c.roundRect(4, 6, 102, 72, 12);
        c.fillOutline(hex(0x3a4a6a), 4);
        c.roundRect(14, 16, 82, 52, 6);
        c.fill(hex(0x6fd0ff));
        c.polygon({{44, 26}, {70, 42}, {44, 58}});
        c.fillOutline(hex(0xffffff), 3);
    });
}

} // namespace artgen
