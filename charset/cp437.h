// The PC's character set, code page 437, as UTF-8: how names and the text
// screen read outside the program (dumps, the terminal).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace qv::charset {

// One character as UTF-8 (1 to 3 bytes, NUL-terminated); 0 reads as a space.
const char* cp437_utf8(uint8_t ch);

// count bytes as UTF-8, a NUL byte as a space.
std::string cp437_to_utf8(const uint8_t* bytes, size_t count);

}  // namespace qv::charset
