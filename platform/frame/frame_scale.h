// Laying the frame into the letterbox on the processor: each box pixel is a
// weighted sum of a few frame pixels, one axis at a time. Where the box is
// at least as large as the frame, the frame is enlarged by a whole factor
// (nearest neighbour) and that is smoothed down to the box, which keeps
// edges crisp; where the box is smaller, each box pixel is the average of
// the frame pixels it covers, so one-pixel lines stay visible. No SDL here.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/frame/frame_compose.h"
#include "platform/frame/letterbox.h"

namespace qv::frame {

// One axis: frame pixels [first, first + count) feed box pixel o, with
// weights in 256ths that sum to 256.
class Axis {
 public:
  void setup(int src_len, int box_len);
  int src_len() const { return src_len_; }
  int box_len() const { return box_len_; }
  int first(int o) const { return first_[o]; }
  int count(int o) const { return count_[o]; }
  const uint16_t* weights(int o) const { return &weights_[at_[o]]; }
  // The box pixels [lo, hi) that read any of frame pixels [first, first + count).
  Span reach(int first, int count) const;

 private:
  int src_len_ = 0, box_len_ = 0;
  std::vector<int> first_, count_, at_;
  std::vector<uint16_t> weights_;
};

class Scaler {
 public:
  // Nothing is recomputed while the sizes stay.
  void setup(int src_w, int src_h, int box_w, int box_h);
  // The part of the box (box pixels, the box's corner at 0, 0) that a change
  // to this part of the frame reaches.
  Box reach(const Box& frame_area) const;
  // Box pixels of `part` (box pixels) from the frame, written as 0xAARRGGBB
  // to out, which points at box pixel (0, 0) and has `pitch` pixels a row.
  void draw(const Frame& frame, const Box& part, uint32_t* out, int pitch);

 private:
  Axis x_, y_;
  std::vector<uint32_t> rows_;  // frame rows smoothed across, for draw
};

}  // namespace qv::frame
