// The splash picture reader: one-plane, one-bit PCX pictures drawn in
// colour 8 in bands of 50 lines.
#pragma once
#include <cstdint>
#include <cstdio>

namespace qv {

uint16_t Draw_a_pcx_screen(const char* path);  // 0 not opened, 1 otherwise
void UnpackPcxFile(unsigned char* buffer, FILE* file);
uint16_t ReadPcxLine(unsigned char* line, FILE* file);

}  // namespace qv
