// Where the best-times file lives. Start-up chooses the folder from the
// command line; until then, and with "--data-dir .", it is the current
// folder, as on DOS. The page keeps its file in the browser's storage.
#pragma once
#include <cstdint>

namespace qv {

constexpr int16_t SAVE_HERE = 0;        // the current folder: "QV1.SAV"
constexpr int16_t SAVE_IN_FOLDER = 1;   // a folder of the player's own
constexpr int16_t SAVE_IN_BROWSER = 2;  // the page: the browser's storage

// `folder` as the program uses it; `shown` as the player reads it (with ~
// for the home folder). "." is SAVE_HERE. False when either is
// SAVE_FOLDER_MAX bytes or longer.
constexpr int SAVE_FOLDER_MAX = 4096;
bool Set_save_folder(const char* folder, const char* shown);
void Set_save_in_browser(void);

int16_t Save_place(void);
const char* Save_folder(void);  // "." for SAVE_HERE and SAVE_IN_BROWSER
const char* Save_file(void);    // "QV1.SAV", or the folder's QV1.SAV

// Makes the folder, private to the player, before a save; only the folder
// itself, never a missing one above it. 0 when it is there, 1 when it
// cannot be made.
int16_t Make_save_folder(void);

// This run may read the times but writes nothing at all (start-up found the
// data folder in a home that is not this user's); every save then fails.
void Refuse_saving(void);
bool Saving_refused(void);

// Save_file() as the player reads it (with ~ for the home folder), in at
// most two lines of `width` characters (at most SHOWN_LINE_MAX), broken
// after a '/' where it can be, cut short in the middle with "..." when it
// is longer. Returns the number of lines.
constexpr int SHOWN_LINE_MAX = 80;
int16_t Save_file_lines(int16_t width, char lines[2][SHOWN_LINE_MAX + 1]);

}  // namespace qv
