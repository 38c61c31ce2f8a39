/*
 * Paints the screens' icons, button faces, panels, rings and frames from filled and stroked
 * shapes. Each Paint function makes an IconPainter of the wanted pixel size, lays its shapes down
 * from back to front and hands the result out with TakeImage. Icons are given in a 100-unit box
 * that Designer scales to pixels, while the other pictures are worked out in pixels directly. The
 * origin is the top-left corner and y points down. Erasing is a mode that stays on until switched
 * off, so holes are cut after the shapes they pierce and before anything that must stay whole.
 */
#include "content/screens/screen_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/screens/icon_painter.h"

namespace lr {
namespace {

// Scales the colour channels but keeps alpha, so the darker layers of a translucent base are as
// translucent as the base itself.
Color Shade(Color c, float f) {
    return {Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a};
}
Color Tint(Color c, float towardsWhite) {
    return Lerp(c, Color::White().WithAlpha(c.a), towardsWhite);
}

// Icons are designed in a 100 x 100 box and scaled to the picture.
struct Designer {
    IconPainter& p;
    float s;
    Color c;
    // Design units to pixels: a 128-pixel icon has s = 1.28, so the centre (50, 50) lands on (64,
    // 64). Radii and stroke widths need the same factor.
    Vec2 P(float x, float y) const { return {x * s, y * s}; }
    void Circle(float x, float y, float r) { p.FillCircle(P(x, y), r * s, c); }
    void Box(float x0, float y0, float x1, float y1, float r) {
        p.FillRoundedRect(P(x0, y0), P(x1, y1), r * s, c);
    }
    void Line(float x0, float y0, float x1, float y1, float t) {
        p.StrokeLine(P(x0, y0), P(x1, y1), t * s, c);
    }
    void Arc(float x, float y, float r, float t, float from, float to) {
        p.StrokeArc(P(x, y), r * s, t * s, from, to, c);
    }
    void Poly(std::initializer_list<Vec2> pts) {
        std::vector<Vec2> v;
        for (Vec2 q : pts) v.push_back(P(q.x, q.y));
        p.FillPolygon(v, c);
    }
    void Erase(bool e) { p.SetErase(e); }
};

void Speaker(Designer& d) {
    d.Poly({{10, 37}, {28, 37}, {50, 17}, {50, 83}, {28, 63}, {10, 63}});
}

void Note(Designer& d) {
    d.Circle(30, 74, 13);
    d.Circle(72, 64, 13);
    // The stems stand 9 units right of the head centres, so at a width of 8 their right edges meet
    // those of the heads: 39 + 4 = 30 + 13. The beam then spans both stems, from 35 to 85.
    d.Line(39, 74, 39, 24, 8);
    d.Line(81, 64, 81, 14, 8);
    d.Poly({{35, 20}, {85, 9}, {85, 25}, {35, 36}});
}

void Star(Designer& d, float cx, float cy, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the two radii. Starting at -90 degrees
        // puts the first outer point straight up.
        float a = (-90.0f + 36.0f * i) * kDegToRad;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back(d.P(cx + std::cos(a) * r, cy + std::sin(a) * r));
    }
    d.p.FillPolygon(pts, d.c);
}

void Gear(Designer& d) {
    for (int i = 0; i < 8; ++i) {
        float a = i * 45.0f * kDegToRad;
        Vec2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
        auto at = [&](float along, float across) {
            return d.P(50 + dir.x * along + side.x * across, 50 + dir.y * along + side.y * across);
        };
        // The tooth's base corners lie about 26 units from the centre (24 along, 10 across),
        // inside the disc of radius 30 drawn next, so no gap shows between tooth and disc.
        std::vector<Vec2> tooth{at(24, -10), at(44, -7), at(44, 7), at(24, 10)};
        d.p.FillPolygon(tooth, d.c);
    }
    d.Circle(50, 50, 30);
    d.Erase(true);
    d.Circle(50, 50, 12);
    d.Erase(false);
}

void Coin(IconPainter& p, float s) {
    Vec2 c{50 * s, 50 * s};
    p.FillCircle(c, 48 * s, Color::Hex(0x9a5b00));
    p.FillCircle(c, 44 * s, Color::Hex(0xe39a12));
    // The face is centred 2 units above the rim, which leaves the rim 6 units thick at the bottom
    // and 2 at the top, like a coin seen with some depth.
    p.FillCircle(Vec2{50 * s, 48 * s}, 40 * s, Color::Hex(0xffd23f));
    p.StrokeCircle(Vec2{50 * s, 48 * s}, 30 * s, 5 * s, Color::Hex(0xe8a317));
    // An embossed star in the middle and a highlight arc.
    Designer d{p, s, Color::Hex(0xf2b01e)};
    Star(d, 50, 49, 21, 9);
    p.StrokeArc(Vec2{50 * s, 48 * s}, 36 * s, 4 * s, 200, 250, Color::White().WithAlpha(0.7f));
}

}  // namespace

Image PaintIcon(Icon icon, int size, Color color) {
    IconPainter p(size, size);
    float s = size / 100.0f;
    Designer d{p, s, color};
    switch (icon) {
        case Icon::Heart:
            d.Circle(31, 36, 21);
            d.Circle(69, 36, 21);
            // The side corners lie about 21 units from the circle centres, right on their edges,
            // so the lobes run into the straight sides without a step.
            d.Poly({{11.5f, 44}, {50, 88}, {88.5f, 44}, {50, 30}});
            break;
        case Icon::Coin:
            Coin(p, s);
            break;
        case Icon::Play:
            d.Poly({{30, 16}, {30, 84}, {84, 50}});
            break;
        case Icon::Restart:
            d.Arc(50, 52, 31, 13, -60, 215);
            // The arrowhead is centred on (66, 25), where the arc begins at -60 degrees, and so
            // covers the arc's blunt end.
            d.Poly({{58, 6}, {86, 27}, {54, 42}});
            break;
        case Icon::Leaderboard:
            d.Box(8, 52, 36, 90, 4);
            d.Box(36, 30, 64, 90, 4);
            d.Box(64, 62, 92, 90, 4);
            Star(d, 50, 14, 12, 5);
            break;
        case Icon::Car:
            d.Poly({{24, 46}, {34, 22}, {66, 22}, {78, 46}});
            d.Box(6, 42, 94, 72, 10);
            // The windows and wheel arches are cut before the wheels are drawn. Arches of radius
            // 16 around wheels of radius 11 leave a clear gap of 5 units that separates wheel from
            // body in a single colour.
            d.Erase(true);
            d.Poly({{32, 42}, {39, 28}, {48, 28}, {48, 42}});
            d.Poly({{54, 42}, {54, 28}, {62, 28}, {70, 42}});
            d.Circle(28, 73, 16);
            d.Circle(72, 73, 16);
            d.Erase(false);
            d.Circle(28, 73, 11);
            d.Circle(72, 73, 11);
            break;
        case Icon::Upgrade:
            d.Poly({{50, 8}, {88, 48}, {64, 48}, {64, 90}, {36, 90}, {36, 48}, {12, 48}});
            break;
        case Icon::Star:
            Star(d, 50, 54, 46, 19);
            break;
        case Icon::Share:
            d.Line(70, 22, 28, 50, 8);
            d.Line(28, 50, 70, 78, 8);
            d.Circle(72, 22, 15);
            d.Circle(26, 50, 15);
            d.Circle(72, 78, 15);
            break;
        case Icon::Gear:
            Gear(d);
            break;
        case Icon::SoundOn:
            Speaker(d);
            d.Arc(52, 50, 16, 7, -45, 45);
            d.Arc(52, 50, 31, 7, -45, 45);
            break;
        case Icon::SoundOff:
            Speaker(d);
            d.Line(64, 36, 88, 64, 8);
            d.Line(88, 36, 64, 64, 8);
            break;
        case Icon::MusicOn:
            Note(d);
            break;
        case Icon::MusicOff:
            Note(d);
            // The erased band is 18 wide and the stroke over it 8, so 5 clear units on either side
            // keep the slash readable across the note.
            d.Erase(true);
            d.Line(10, 10, 90, 90, 18);
            d.Erase(false);
            d.Line(12, 12, 88, 88, 8);
            break;
        case Icon::Back:
            d.Poly({{8, 50}, {46, 14}, {46, 36}, {90, 36}, {90, 64}, {46, 64}, {46, 86}});
            break;
        case Icon::Video:
            d.Box(6, 26, 66, 74, 10);
            d.Poly({{60, 46}, {94, 26}, {94, 74}, {60, 54}});
            break;
        case Icon::Gift:
            d.Box(14, 46, 86, 90, 5);
            d.Box(8, 30, 92, 46, 4);
            // The ribbon and the seam under the lid are gaps rather than shapes. The bow comes
            // after erasing ends, because its loops reach below the lid's top edge and would be
            // cut too.
            d.Erase(true);
            d.Box(45, 30, 55, 90, 0);
            d.Box(8, 44, 92, 49, 0);
            d.Erase(false);
            d.Arc(38, 20, 10, 7, 0, 360);
            d.Arc(62, 20, 10, 7, 0, 360);
            break;
        case Icon::Skip:
            d.Poly({{10, 22}, {10, 78}, {48, 50}});
            d.Poly({{48, 22}, {48, 78}, {86, 50}});
            d.Box(84, 22, 94, 78, 3);
            break;
        case Icon::Lock:
            // The half circle ends at (28, 40) and (72, 40); the two lines carry it down to 50,
            // past the top of the body at 46, so the shackle joins the body.
            d.Arc(50, 40, 22, 10, 180, 360);
            d.Line(28, 40, 28, 50, 10);
            d.Line(72, 40, 72, 50, 10);
            d.Box(16, 46, 84, 92, 10);
            d.Erase(true);
            d.Circle(50, 64, 8);
            d.Box(46, 64, 54, 80, 2);
            d.Erase(false);
            break;
        case Icon::Check:
            d.Line(16, 52, 40, 76, 15);
            d.Line(40, 76, 84, 26, 15);
            break;
        case Icon::Plus:
            d.Box(38, 10, 62, 90, 6);
            d.Box(10, 38, 90, 62, 6);
            break;
        case Icon::Pause:
            d.Box(24, 16, 42, 84, 5);
            d.Box(58, 16, 76, 84, 5);
            break;
        case Icon::Close:
            d.Line(24, 24, 76, 76, 15);
            d.Line(76, 24, 24, 76, 15);
            break;
    }
    return p.TakeImage();
}

Image PaintButtonFace(int width, int height, Color base, float radius) {
    IconPainter p(width, height);
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // Both widths follow the height but have a floor that keeps them visible on small buttons: a
    // height of 100 gives lip 8 and edge 3, a height of 40 gives 4 and 2.
    float lip = std::max(4.0f, h * 0.08f);
    float edge = std::max(2.0f, h * 0.03f);
    // Outline and the darker lip below the face give the button its pressed-in-plastic look.
    p.FillRoundedRect({0, 0}, {w, h}, radius, Shade(base, 0.42f));
    p.FillRoundedRect({edge, edge}, {w - edge, h - edge}, radius - edge, Shade(base, 0.7f));
    // Stops short of the bottom by the lip's height, which leaves the darker layer showing there
    // only. Taking the edge off the radius keeps the inner corners concentric with the outline.
    p.FillRoundedRectGradient({edge, edge}, {w - edge, h - edge - lip}, radius - edge,
                              Tint(base, 0.28f), base);
    // The gloss starts further in on strongly rounded buttons, so it stays clear of the corners.
    // Its radius is half its height, which makes it a pill.
    float inset = std::max(radius * 0.5f, edge * 3);
    p.FillRoundedRect({inset, edge * 2.5f}, {w - inset, edge * 2.5f + (h - lip) * 0.28f},
                      (h - lip) * 0.14f, Color::White().WithAlpha(0.22f));
    return p.TakeImage();
}

Image PaintRoundButtonFace(int size, Color base) {
    IconPainter p(size, size);
    float r = size * 0.5f;
    float lip = std::max(4.0f, size * 0.07f);
    float edge = std::max(2.0f, size * 0.035f);
    p.FillCircle({r, r}, r, Shade(base, 0.42f));
    p.FillCircle({r, r}, r - edge, Shade(base, 0.7f));
    // The face sits a little higher than the lip; a gradient circle is a rounded box with full
    // corner radius.
    float fr = r - edge - lip * 0.5f;
    // For a size of 100, edge is 3.5, lip 7 and fr 43, so the face runs from 3.5 to 89.5
    // vertically. It touches the dark outline at the top and leaves the full 7 pixels of lip
    // below.
    p.FillRoundedRectGradient({r - fr, r - fr - lip * 0.5f}, {r + fr, r + fr - lip * 0.5f}, fr,
                              Tint(base, 0.28f), base);
    p.FillRoundedRect({r - fr * 0.6f, r - fr * 0.9f}, {r + fr * 0.6f, r - fr * 0.35f}, fr * 0.3f,
                      Color::White().WithAlpha(0.22f));
    return p.TakeImage();
}

Image PaintPanel(int width, int height, Color fill, Color outline, float radius,
                 float outlineWidth) {
    IconPainter p(width, height);
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // Room for the shadow is taken out of the picture itself: the panel ends `shadow` pixels above
    // the bottom and half of that before the right edge, so it is not centred in the image.
    float shadow = std::max(3.0f, std::min(w, h) * 0.03f);
    p.FillRoundedRect({shadow * 0.5f, shadow}, {w, h}, radius, Color::Black().WithAlpha(0.3f));
    p.FillRoundedRect({0, 0}, {w - shadow * 0.5f, h - shadow}, radius, outline);
    // The fill covers the middle of the outline colour, so the outline is what remains around it.
    p.FillRoundedRect({outlineWidth, outlineWidth},
                      {w - shadow * 0.5f - outlineWidth, h - shadow - outlineWidth},
                      radius - outlineWidth, fill);
    return p.TakeImage();
}

Image PaintRoundedBox(int width, int height, float radius) {
    IconPainter p(width, height);
    p.FillRoundedRect({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, radius,
                      Color::White());
    return p.TakeImage();
}

Image PaintRing(int size, float thickness) {
    IconPainter p(size, size);
    float r = size * 0.5f;
    // The radius is that of the stroke's middle line. One pixel stays free at the border so the
    // outer edge is not clipped: size 256 and thickness 34 give a band from 93 to 127 of 128.
    p.StrokeCircle({r, r}, r - thickness * 0.5f - 1.0f, thickness, Color::White());
    return p.TakeImage();
}

Image PaintPhotoFrame(int size, float shadow, float border, float radius) {
    IconPainter p(size, size);
    float s = static_cast<float>(size);
    Vec2 min{shadow, shadow}, max{s - shadow, s - shadow};
    for (int i = 3; i >= 1; --i) {
        // Three faint layers, grown by the whole, two thirds and one third of `shadow`, overlap
        // more towards the frame, which makes the shadow fade outwards. Each also sits lower by
        // half its growth.
        float grow = shadow * i / 3.0f;
        p.FillRoundedRect(min - Vec2{grow, grow * 0.5f}, max + Vec2{grow, grow * 1.5f},
                          radius + grow, Color::Black().WithAlpha(0.12f));
    }
    p.FillRoundedRect(min, max, radius, Color::White());
    // Cuts the centre out of the white and of the shadow layers beneath it. The floor of 2 keeps
    // the hole's corners slightly round when the border is as wide as the radius or wider.
    p.SetErase(true);
    p.FillRoundedRect(min + Vec2{border, border}, max - Vec2{border, border},
                      std::max(radius - border, 2.0f), Color::White());
    return p.TakeImage();
}

}  // namespace lr
