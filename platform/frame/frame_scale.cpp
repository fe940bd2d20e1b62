// The processor's letterbox scaling: tables per axis, then two passes.
#include "platform/frame/frame_scale.h"

#include <algorithm>
#include <cstring>

namespace qv::frame {

namespace {

// Two colour channels at a time: red and blue in one word, alpha and green
// in another, each lane 16 bits wide. Weights summing to 256 keep every lane
// below 65536.
constexpr uint32_t LANES = 0x00FF00FFu;
constexpr uint32_t HALF = 0x00800080u;

inline uint32_t blend(const uint32_t* px, int step, const uint16_t* w, int n) {
  uint32_t rb = 0, ag = 0;
  for (int i = 0; i < n; i++) {
    uint32_t p = px[i * step];
    rb += (p & LANES) * w[i];
    ag += ((p >> 8) & LANES) * w[i];
  }
  return (((rb + HALF) >> 8) & LANES) | ((ag + HALF) & ~LANES);
}

}  // namespace

void Axis::setup(int src_len, int box_len) {
  src_len_ = src_len;
  box_len_ = box_len;
  first_.assign(box_len, 0);
  count_.assign(box_len, 1);
  at_.assign(box_len, 0);
  weights_.clear();
  if (src_len <= 0 || box_len <= 0) return;
  if (box_len >= src_len) {
    // Enlarged k times, then each box pixel blends the two enlarged pixels
    // nearest its centre, at (o + 0.5) * scaled / box - 0.5, in 256ths.
    const int64_t k = whole_factor(box_len, src_len, 0);
    const int64_t scaled = k * src_len;
    for (int o = 0; o < box_len; o++) {
      int64_t at = ((2 * o + 1) * scaled * 256 + box_len) / (2 * box_len) - 128;
      int64_t left = at >> 8, right = left + 1;
      int w = (int)(at & 255);
      left = std::clamp<int64_t>(left, 0, scaled - 1) / k;
      right = std::clamp<int64_t>(right, 0, scaled - 1) / k;
      first_[o] = (int)left;
      at_[o] = (int)weights_.size();
      if (left == right || w == 0) {
        weights_.push_back(256);
      } else {
        count_[o] = 2;
        weights_.push_back((uint16_t)(256 - w));
        weights_.push_back((uint16_t)w);
      }
    }
    return;
  }
  // DEPARTURE: a window narrower than the page averages (DEPARTURES.md, Small windows).
  // Averaging: box pixel o covers [o * src, (o + 1) * src) and frame pixel
  // i covers [i * box, (i + 1) * box), both in 1 / box of a frame pixel.
  for (int o = 0; o < box_len; o++) {
    int64_t lo = (int64_t)o * src_len, hi = lo + src_len;
    int i0 = (int)(lo / box_len), i1 = (int)((hi - 1) / box_len);
    first_[o] = i0;
    count_[o] = i1 - i0 + 1;
    at_[o] = (int)weights_.size();
    int sum = 0, largest = 0;
    for (int i = i0; i <= i1; i++) {
      int64_t overlap = std::min<int64_t>(hi, (int64_t)(i + 1) * box_len) - std::max<int64_t>(lo, (int64_t)i * box_len);
      int w = (int)((overlap * 256 + src_len / 2) / src_len);
      weights_.push_back((uint16_t)w);
      sum += w;
      if (w > weights_[at_[o] + largest]) largest = i - i0;
    }
    weights_[at_[o] + largest] = (uint16_t)(weights_[at_[o] + largest] + 256 - sum);
  }
}

Span Axis::reach(int first, int count) const {
  if (count <= 0 || box_len_ <= 0) return Span{0, 0};
  // Both ends of each box pixel's reading move forward with o.
  int lo = 0, hi = box_len_;
  int a = 0, b = box_len_;
  while (a < b) {
    int m = (a + b) / 2;
    if (first_[m] + count_[m] > first)
      b = m;
    else
      a = m + 1;
  }
  lo = a;
  a = lo, b = box_len_;
  while (a < b) {
    int m = (a + b) / 2;
    if (first_[m] >= first + count)
      b = m;
    else
      a = m + 1;
  }
  hi = a;
  return Span{lo, hi};
}

void Scaler::setup(int src_w, int src_h, int box_w, int box_h) {
  if (x_.src_len() != src_w || x_.box_len() != box_w) x_.setup(src_w, box_w);
  if (y_.src_len() != src_h || y_.box_len() != box_h) y_.setup(src_h, box_h);
}

Box Scaler::reach(const Box& area) const {
  Span x = x_.reach(area.x, area.w), y = y_.reach(area.y, area.h);
  if (x.hi <= x.lo || y.hi <= y.lo) return Box{};
  return Box{x.lo, y.lo, x.hi - x.lo, y.hi - y.lo};
}

void Scaler::draw(const Frame& frame, const Box& part, uint32_t* out, int pitch) {
  int x0 = std::max(part.x, 0), x1 = std::min(part.x + part.w, x_.box_len());
  int y0 = std::max(part.y, 0), y1 = std::min(part.y + part.h, y_.box_len());
  if (x1 <= x0 || y1 <= y0 || frame.w != x_.src_len() || frame.h != y_.src_len()) return;
  const int w = x1 - x0;
  // The frame rows these box rows read, each smoothed across once.
  const int r0 = y_.first(y0), r1 = y_.first(y1 - 1) + y_.count(y1 - 1);
  rows_.resize((size_t)(r1 - r0) * w);
  for (int r = r0; r < r1; r++) {
    const uint32_t* src = frame.px + (size_t)r * frame.w;
    uint32_t* row = &rows_[(size_t)(r - r0) * w];
    for (int x = x0; x < x1; x++) {
      int n = x_.count(x);
      const uint32_t* p = src + x_.first(x);
      row[x - x0] = (n == 1 || (n == 2 && p[0] == p[1])) ? p[0] : blend(p, 1, x_.weights(x), n);
    }
  }
  for (int y = y0; y < y1; y++) {
    uint32_t* dst = out + (size_t)y * pitch + x0;
    const uint32_t* top = &rows_[(size_t)(y_.first(y) - r0) * w];
    int n = y_.count(y);
    if (n == 1) {
      std::memcpy(dst, top, (size_t)w * sizeof *dst);
      continue;
    }
    const uint16_t* wy = y_.weights(y);
    for (int x = 0; x < w; x++) {
      const uint32_t* p = top + x;
      dst[x] = (n == 2 && p[0] == p[w]) ? p[0] : blend(p, w, wy, n);
    }
  }
}

}  // namespace qv::frame
