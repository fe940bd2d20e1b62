// The name entry in progress, shared by the ranking and its dump fields.
#pragma once
#include <cstdint>

namespace qv {

// Where the entry stands: not on the screen, taking keys, or telling the
// player that the time could not be saved, or that its replay could not be
// kept.
constexpr int16_t ENTRY_OFF = 0;
constexpr int16_t ENTRY_TYPING = 1;
constexpr int16_t ENTRY_NOT_SAVED = 2;
constexpr int16_t ENTRY_REPLAY_NOT_KEPT = 3;
extern int16_t Entry_phase;

extern int16_t Entry_column, Entry_place, Entry_length;  // column Game - 1, row 0..7
extern char Entry_name[12];                              // Entry_length characters typed

}  // namespace qv
