// The splash picture: a one-plane, one-bit PCX file decoded scan line by
// scan line and drawn in colour 8 at (120, 25), one band of 50 lines at a
// time, so only one band is ever held in memory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PCX_SCRN/pcx_scrn.h"
#include "toolkit/kit.h"

namespace qv {

constexpr int BAND_LINES = 50;
constexpr int PICTURE_X = 120, PICTURE_Y = 25;
constexpr uint16_t MAX_BYTES_PER_LINE = 80;  // 640 pixels: the whole page width

static unsigned char header[128];
static uint16_t width, bytes_per_line;
static uint32_t height;      // up to 65536 lines: more than 16 bits hold
static uint16_t planes = 4;  // the kit's 16-colour images always have four

static uint16_t Word_at(int offset) { return (uint16_t)(header[offset] | header[offset + 1] << 8); }

// Decodes one scan line into the first plane block of an image row and
// returns how many of its bytes the file held: bytes per line for a whole
// line, fewer when the picture data ran out. A run that passes the end of
// the line is cut there, so each line stays in its own plane block.
// DEPARTURE: runs stay in their line, padding stays clear (DEPARTURES.md, Splash picture).
uint16_t ReadPcxLine(unsigned char* line, FILE* file) {
  std::memset(line, 0, (size_t)planes * bytes_per_line);
  uint16_t i = 0;
  while (i < bytes_per_line) {
    int b = fgetc(file);
    if (b == EOF) return i;
    if ((b & 0xC0) == 0xC0) {
      int n = b & 0x3F;  // a count of 0 still takes its value byte
      int value = fgetc(file);
      if (value == EOF) return i;
      if (n > bytes_per_line - i) n = bytes_per_line - i;
      std::memset(line + i, value, (size_t)n);
      i = (uint16_t)(i + n);
    } else {
      line[i++] = (unsigned char)b;
    }
  }
  // Padding bits past the picture's right edge are never drawn.
  if (width < 8u * bytes_per_line) {
    int full = width / 8, bits = width % 8;
    if (bits) line[full++] &= (unsigned char)(0xFF << (8 - bits));
    std::memset(line + full, 0, (size_t)(bytes_per_line - full));
  }
  return i;
}

// Decodes the picture and draws each complete band of 50 lines. The band
// image is as wide as a decoded line, so the kit's rows line up with ours.
// Lines are read only while bands can still reach the page, and the picture
// ends where its data does: a band the file does not complete is not drawn.
void UnpackPcxFile(unsigned char* buffer, FILE* file) {
  uint16_t image_width_less_1 = (uint16_t)(8 * bytes_per_line - 1);
  buffer[0] = (unsigned char)(image_width_less_1 & 0xFF);
  buffer[1] = (unsigned char)(image_width_less_1 >> 8);
  buffer[2] = BAND_LINES - 1;
  buffer[3] = 0;

  int row = 0, band = 0;
  for (uint32_t line = 0; line < height; line++) {
    if (PICTURE_Y + BAND_LINES * band > getmaxy()) return;
    unsigned char* row_at = buffer + 4 + (size_t)row * planes * bytes_per_line;
    if (ReadPcxLine(row_at, file) < bytes_per_line) return;
    if (++row == BAND_LINES) {
      putimage(PICTURE_X, PICTURE_Y + BAND_LINES * band, buffer, PUT_OR);
      band++;
      row = 0;
    }
  }
}

// 0 when the file cannot be opened, 1 otherwise, whether or not anything
// could be drawn. Pictures the reader cannot show sensibly are refused
// whole: a header cut short, a foreign first byte, inverted bounds, and
// lines of no bytes or wider than the page.
// DEPARTURE: pictures are clipped or refused, and end where their data does (DEPARTURES.md, Splash picture).
uint16_t Draw_a_pcx_screen(const char* path) {
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return 0;

  if (fread(header, 1, sizeof header, file) == sizeof header && header[0] == 10) {
    uint16_t xmin = Word_at(4), ymin = Word_at(6), xmax = Word_at(8), ymax = Word_at(10);
    bytes_per_line = Word_at(66);
    planes = 4;
    if (xmax >= xmin && ymax >= ymin && bytes_per_line > 0 && bytes_per_line <= MAX_BYTES_PER_LINE) {
      // A line holds no more pixels than its bytes do.
      uint32_t w = (uint32_t)xmax - xmin + 1;
      width = w > 8u * bytes_per_line ? (uint16_t)(8 * bytes_per_line) : (uint16_t)w;
      height = (uint32_t)ymax - ymin + 1;
      size_t size = (size_t)planes * bytes_per_line * BAND_LINES + 4;
      unsigned char* buffer = (unsigned char*)std::malloc(size);
      if (buffer != nullptr) {
        UnpackPcxFile(buffer, file);
        std::free(buffer);
      }
    }
  }
  fclose(file);
  return 1;
}

}  // namespace qv
