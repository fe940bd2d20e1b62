// Placeholder until the splash reader lands; the owner deletes this file.
#include "PCX_SCRN/pcx_scrn.h"
namespace qv {
uint16_t Draw_a_pcx_screen(const char*) { return 0; }
void UnpackPcxFile(unsigned char*, FILE*) {}
uint16_t ReadPcxLine(unsigned char*, FILE*) { return 0; }
}  // namespace qv
