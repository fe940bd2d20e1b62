// Where the page sits in the window, and how points travel between window
// and page. The page was drawn for a 4:3 monitor, so it is always shown at
// 4:3 (its pixels taller than wide) with black bars around it.
//
// Pure arithmetic, no SDL: "output" is the drawable in real pixels, "window"
// is what the desktop reports in its own units; on a high-DPI display the two
// differ by the scale factor.
#pragma once
#include <algorithm>
#include <cmath>

namespace qv::frame {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// The largest 4:3 rectangle centred in an output of w x h pixels.
inline Box letterbox(int out_w, int out_h) {
  if (out_w <= 0 || out_h <= 0) return Box{0, 0, 0, 0};
  Box b;
  // Compare w/h with 4/3 in integers: wide outputs get bars left and right.
  if (out_w * 3 > out_h * 4) {
    b.h = out_h;
    b.w = out_h * 4 / 3;
  } else {
    b.w = out_w;
    b.h = out_w * 3 / 4;
  }
  if (b.w < 1) b.w = 1;
  if (b.h < 1) b.h = 1;
  b.x = (out_w - b.w) / 2;
  b.y = (out_h - b.h) / 2;
  return b;
}

// A window point (in window units) to a page pixel of a src_w x src_h page,
// clamped to the page so that the bars map to its nearest edge. scale is
// output pixels per window unit.
inline Point window_to_page(int wx, int wy, const Box& box, double scale_x, double scale_y, int src_w, int src_h) {
  if (box.w <= 0 || box.h <= 0) return Point{0, 0};
  // The centre of the window unit, in output pixels, then in page pixels.
  double ox = (wx + 0.5) * scale_x - box.x;
  double oy = (wy + 0.5) * scale_y - box.y;
  auto to_page = [](double o, int box_len, int src_len) {
    double p = o * src_len / box_len;
    int i = p < 0 ? -1 : (int)p;
    return std::clamp(i, 0, src_len - 1);
  };
  return Point{to_page(ox, box.w, src_w), to_page(oy, box.h, src_h)};
}

// The window point over the centre of a page pixel (for moving the desktop's
// pointer where the game put its own).
inline Point page_to_window(int px, int py, const Box& box, double scale_x, double scale_y, int src_w, int src_h) {
  if (scale_x <= 0 || scale_y <= 0) return Point{0, 0};
  double ox = box.x + (px + 0.5) * box.w / src_w;
  double oy = box.y + (py + 0.5) * box.h / src_h;
  return Point{(int)(ox / scale_x), (int)(oy / scale_y)};
}

// The first window size is this many times 640 x 480: the largest whole
// multiple that fits the usable desktop, at least 1.
inline int window_multiple(int usable_w, int usable_h) {
  int k = std::min(usable_w / 640, usable_h / 480);
  return k < 1 ? 1 : k;
}

// The whole factor the page is first enlarged by (nearest neighbour) before
// it is smoothed to the letterbox size: the smallest one that reaches it, so
// the smoothing only ever shrinks a little and edges stay sharp. Capped so the
// enlarged page fits the renderer's largest texture.
inline int whole_factor(int target, int src, int max_texture) {
  if (src <= 0) return 1;
  int k = (target + src - 1) / src;
  if (max_texture > 0) k = std::min(k, max_texture / src);
  return k < 1 ? 1 : k;
}

// Which pixels of the box a change to page pixels [first, first + count)
// along one axis can alter, as [lo, hi) in box pixels: the page enlarged to
// scaled_len, then smoothed to box_len, where each box pixel blends the two
// enlarged pixels nearest its centre. One pixel to spare on each side for
// the renderer's rounding.
struct Span {
  int lo = 0, hi = 0;
  bool operator==(const Span&) const = default;
};
inline Span reach(int first, int count, int src_len, int scaled_len, int box_len) {
  if (count <= 0 || src_len <= 0 || scaled_len <= 0 || box_len <= 0) return Span{0, 0};
  double k = (double)scaled_len / src_len;
  double ratio = (double)box_len / scaled_len;
  // A box pixel o samples near v = (o + 0.5) / ratio - 0.5 and reads the
  // enlarged pixels floor(v) and floor(v) + 1.
  int lo = (int)std::floor((first * k - 0.5) * ratio - 0.5) - 1;
  int hi = (int)std::ceil(((first + count) * k + 0.5) * ratio - 0.5) + 1;
  return Span{std::clamp(lo, 0, box_len), std::clamp(hi, 0, box_len)};
}

// The same for a rectangle of the page, in output pixels (the box placed).
inline Box reach_in_box(const Box& changed, int src_w, int src_h, int scaled_w, int scaled_h, const Box& box) {
  Span x = reach(changed.x, changed.w, src_w, scaled_w, box.w);
  Span y = reach(changed.y, changed.h, src_h, scaled_h, box.h);
  return Box{box.x + x.lo, box.y + y.lo, x.hi - x.lo, y.hi - y.lo};
}

}  // namespace qv::frame
