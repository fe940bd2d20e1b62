// Building the plain PNGs: signature, IHDR, PLTE (indexed only), one IDAT,
// IEND, each chunk with its CRC.
#include "platform/headless/png_plain.h"

#include <algorithm>
#include <cstddef>

namespace qv::headless {

namespace {

// The table is filled on the first call. Because the complement on entry undoes the one on return,
// passing an earlier result as crc continues it: the CRC of A then B equals crc32_of(B, size, CRC
// of A). The default 0 starts afresh.
uint32_t crc32_of(const uint8_t* data, std::size_t size, uint32_t crc = 0) {
  static uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (uint32_t n = 0; n < 256; n++) {
      uint32_t c = n;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    made = true;
  }
  crc = ~crc;
  for (std::size_t i = 0; i < size; i++) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Highest byte first, as PNG and the zlib trailer want: 640 goes out as 00 00 02 80.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back((uint8_t)(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body) {
  put32(out, (uint32_t)body.size());
  // The length counts the body alone, but the CRC covers type and body, so the start is noted
  // after the length is written. An empty body still makes a chunk of 12 bytes.
  std::size_t at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc32_of(out.data() + at, body.size() + 4));
}

// A PNG's signature and its IHDR chunk: width x height, `depth` bits a
// sample of colour type `colour_type`, deflate, no filter, no interlace.
std::vector<uint8_t> signature_and_header(int width, int height, uint8_t depth, uint8_t colour_type) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  put32(header, (uint32_t)width);
  put32(header, (uint32_t)height);
  header.insert(header.end(), {depth, colour_type, 0, 0, 0});
  chunk(png, "IHDR", header);
  return png;
}

// Both sums stay below 65521, so each fits its 16-bit half of the result. Empty input gives 1.
uint32_t adler32_of(const std::vector<uint8_t>& raw) {
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

// A zlib stream of stored blocks: no compression, nothing to depend on.
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> z = {0x78, 0x01};
  std::size_t at = 0;
  // The loop runs at least once, so empty input still gets the final block a stream needs. A
  // block's length field has 16 bits, hence the cut at 65535: a 640 x 350 snapshot has 350 * 321 =
  // 112350 bytes and takes blocks of 65535 and 46815.
  do {
    std::size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back((uint8_t)n);
    z.push_back((uint8_t)(n >> 8));
    // The length again with its bits inverted, which the format requires after the length itself.
    z.push_back((uint8_t)~n);
    z.push_back((uint8_t)(~n >> 8));
    z.insert(z.end(), raw.begin() + (long)at, raw.begin() + (long)(at + n));
    at += n;
  } while (at < raw.size());
  put32(z, adler32_of(raw));
  return z;
}

// Deflate's bit order: fields from the lowest bit up, Huffman codes from
// their highest bit.
class Bit_writer {
 public:
  explicit Bit_writer(std::vector<uint8_t>& out) : out_(out) {}
  // The value must have no bits above count, or they would spill into the next field. Fewer than 8
  // bits are left pending after each call, so up to 24 more fit the 32-bit store.
  void put(uint32_t value, int count) {
    pending_ |= value << filled_;
    filled_ += count;
    for (; filled_ >= 8; filled_ -= 8, pending_ >>= 8) out_.push_back((uint8_t)pending_);
  }
  // Turns the code round so that put, which sends the lowest bit first, sends its highest bit
  // first.
  void put_code(uint32_t code, int length) {
    uint32_t reversed = 0;
    for (int i = 0; i < length; i++) reversed |= ((code >> i) & 1) << (length - 1 - i);
    put(reversed, length);
  }
  // Pads the last byte with zero bits. What follows starts on a byte boundary, so this comes
  // before the checksum.
  void flush() {
    if (filled_ > 0) out_.push_back((uint8_t)pending_);
    pending_ = 0;
    filled_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint32_t pending_ = 0;
  int filled_ = 0;
};

// The fixed literal/length code: 0-143 in 8 bits, 144-255 in 9, 256-279
// in 7, 280-287 in 8.
void put_symbol(Bit_writer& bits, int symbol) {
  // Symbol 0 becomes 00110000, 144 becomes 110010000 and 256, the end of the block, seven zeros.
  if (symbol < 144)
    bits.put_code(0x30u + (uint32_t)symbol, 8);
  else if (symbol < 256)
    bits.put_code(0x190u + (uint32_t)(symbol - 144), 9);
  else if (symbol < 280)
    bits.put_code((uint32_t)(symbol - 256), 7);
  else
    bits.put_code(0xC0u + (uint32_t)(symbol - 280), 8);
}

// Entry l belongs to symbol 257 + l and covers lengths from its base upwards, the extra bits
// giving the offset. 258 has an entry of its own with no extra bits.
constexpr int LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int DISTANCE_BASE[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int DISTANCE_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs a length of 3 to 258 and a distance of 1 to 32768; smaller values would run the searches
// off the front of the tables. Length 20 at distance 100 gives symbol 269 with extra value 1 in 2
// bits, then distance code 13 with extra value 3 in 5 bits.
void put_repeat(Bit_writer& bits, int length, int distance) {
  int l = 28;
  while (LENGTH_BASE[l] > length) l--;
  put_symbol(bits, 257 + l);
  bits.put((uint32_t)(length - LENGTH_BASE[l]), LENGTH_EXTRA[l]);
  int d = 29;
  while (DISTANCE_BASE[d] > distance) d--;
  bits.put_code((uint32_t)d, 5);
  bits.put((uint32_t)(distance - DISTANCE_BASE[d]), DISTANCE_EXTRA[d]);
}

}  // namespace

std::vector<uint8_t> zlib_fixed(const std::vector<uint8_t>& raw) {
  constexpr std::size_t WINDOW = 32768, MAX_LENGTH = 258, MIN_LENGTH = 3;
  constexpr int HASH_SIZE = 1 << 15, CHAIN_LIMIT = 64;

  std::vector<uint8_t> z = {0x78, 0x01};
  Bit_writer bits(z);
  bits.put(1, 1);  // the last block
  bits.put(1, 2);  // of fixed codes

  // The latest position of each three-byte hash, and for each position the
  // one before it with the same hash.
  std::vector<long> head(HASH_SIZE, -1), previous(WINDOW, -1);
  const std::size_t size = raw.size();
  // Reads three bytes, so i + 2 must lie inside raw. Different triples can share a hash, which is
  // why candidates are compared byte by byte.
  auto hash_at = [&](std::size_t i) { return (raw[i] << 10 ^ raw[i + 1] << 5 ^ raw[i + 2]) & (HASH_SIZE - 1); };
  // The last two positions cannot start a three-byte repeat and are left out.
  auto remember = [&](std::size_t i) {
    if (i + MIN_LENGTH > size) return;
    int h = hash_at(i);
    previous[i % WINDOW] = head[h];
    head[h] = (long)i;
  };

  std::size_t i = 0;
  while (i < size) {
    std::size_t best = 0, best_distance = 0;
    if (i + MIN_LENGTH <= size) {
      std::size_t limit = std::min(MAX_LENGTH, size - i);
      long candidate = head[hash_at(i)];
      // Candidates go from newest to oldest, so the first one too far back ends the search. One
      // exactly WINDOW back still has its slot in previous, because position i, which shares that
      // slot, is remembered only after its search.
      for (int n = 0; candidate >= 0 && i - (std::size_t)candidate <= WINDOW && n < CHAIN_LIMIT; n++) {
        const uint8_t* a = raw.data() + candidate;
        const uint8_t* b = raw.data() + i;
        // A match may run past i into the bytes it describes: a long run of one value becomes a
        // repeat at distance 1.
        std::size_t length = 0;
        while (length < limit && a[length] == b[length]) length++;
        // On equal lengths the earlier find stays, which is the nearer one and never costs more
        // distance bits.
        if (length > best) {
          best = length;
          best_distance = i - (std::size_t)candidate;
          if (length == limit) break;
        }
        candidate = previous[(std::size_t)candidate % WINDOW];
      }
    }
    if (best >= MIN_LENGTH) {
      put_repeat(bits, (int)best, (int)best_distance);
      // Positions inside the repeat are remembered too, so that later repeats can start there.
      for (std::size_t k = 0; k < best; k++) remember(i + k);
      i += best;
    } else {
      put_symbol(bits, raw[i]);
      remember(i);
      i++;
    }
  }
  put_symbol(bits, 256);  // end of block
  bits.flush();
  put32(z, adler32_of(raw));
  return z;
}

std::vector<uint8_t> plain_png(int width, int height, const uint8_t* indices, const uint32_t (&colours)[16]) {
  std::vector<uint8_t> png = signature_and_header(width, height, 4, 3);  // 4 bits, palette

  std::vector<uint8_t> palette;
  for (uint32_t c : colours) palette.insert(palette.end(), {(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c});
  chunk(png, "PLTE", palette);

  // Each row: filter type 0, then two pixels a byte, the left one high.
  int row_bytes = (width + 1) / 2;
  std::vector<uint8_t> raw;
  raw.reserve((std::size_t)height * (row_bytes + 1));
  for (int y = 0; y < height; y++) {
    raw.push_back(0);
    const uint8_t* row = indices + (std::size_t)y * width;
    for (int x = 0; x < width; x += 2) {
      // An odd width leaves the low half of the last byte 0. Indices 3 and 12 make 0x3C; the masks
      // keep a larger index from spilling into its neighbour.
      uint8_t hi = row[x] & 15, lo = x + 1 < width ? row[x + 1] & 15 : 0;
      raw.push_back((uint8_t)(hi << 4 | lo));
    }
  }
  chunk(png, "IDAT", zlib_stored(raw));
  chunk(png, "IEND", {});

  return png;
}

std::vector<uint8_t> plain_png_rgba(int width, int height, const uint8_t* rgba) {
  std::vector<uint8_t> png = signature_and_header(width, height, 8, 6);  // 8 bits, RGBA

  std::size_t row_bytes = (std::size_t)width * 4;
  std::vector<uint8_t> raw;
  raw.reserve((std::size_t)height * (row_bytes + 1));
  for (int y = 0; y < height; y++) {
    // Filter type 0 before each row, as in the indexed picture.
    raw.push_back(0);
    const uint8_t* row = rgba + (std::size_t)y * row_bytes;
    raw.insert(raw.end(), row, row + row_bytes);
  }
  chunk(png, "IDAT", zlib_fixed(raw));
  chunk(png, "IEND", {});
  return png;
}

}  // namespace qv::headless
