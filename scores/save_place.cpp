// Where the best-times file lives, and making its folder before a save.
#include "scores/save_place.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "scores/hi_score.h"

namespace qv {

constexpr int PLACE_MAX = SAVE_FOLDER_MAX;
constexpr int NAME_ROOM = sizeof SAVE_FILE_NAME + 1;  // "/QV1.SAV" and the end

static int16_t Place = SAVE_HERE;
static char Folder[PLACE_MAX] = ".";
static char File[PLACE_MAX + NAME_ROOM] = "QV1.SAV";
static char Shown[PLACE_MAX + NAME_ROOM] = "QV1.SAV";
static bool Refused = false;

// `folder` without the '/' at its end (but "/" itself), then the file's name.
static void Join(char* out, const char* folder) {
  size_t n = std::strlen(folder);
  while (n > 1 && folder[n - 1] == '/') n--;
  std::memcpy(out, folder, n);
  out[n] = '\0';
  if (n == 0 || out[n - 1] != '/') std::strcat(out, "/");
  std::strcat(out, SAVE_FILE_NAME);
}

bool Set_save_folder(const char* folder, const char* shown) {
  if (std::strlen(folder) >= PLACE_MAX || std::strlen(shown) >= PLACE_MAX) return false;
  if (std::strcmp(folder, ".") == 0 || folder[0] == '\0') {
    Place = SAVE_HERE;
    std::strcpy(Folder, ".");
    std::strcpy(File, SAVE_FILE_NAME);
    std::strcpy(Shown, SAVE_FILE_NAME);
    return true;
  }
  Place = SAVE_IN_FOLDER;
  std::strcpy(Folder, folder);
  Join(File, folder);
  Join(Shown, shown[0] ? shown : folder);
  return true;
}

void Set_save_in_browser(void) {
  Set_save_folder(".", ".");
  Place = SAVE_IN_BROWSER;
}

int16_t Save_place(void) { return Place; }
const char* Save_folder(void) { return Folder; }
const char* Save_file(void) { return File; }

void Refuse_saving(void) { Refused = true; }
bool Saving_refused(void) { return Refused; }

// Said once on standard error, the first time a save finds it so: the
// name entry only says that the time could not be saved.
static void Tell_missing_folder(void) {
  static bool told = false;
  if (told) return;
  told = true;
  char above[PLACE_MAX + NAME_ROOM];
  std::strcpy(above, Shown);
  for (int cut = 0; cut < 2; cut++)  // the file's name, then the game's folder
    if (char* slash = std::strrchr(above, '/')) *slash = '\0';
  std::fprintf(stderr, "quorvane: %s is not there, so no best time is saved until it is made\n", above);
}

// DEPARTURE: only the game's own folder is made, never one above it (DEPARTURES.md, Where the files are).
// A folder missing above it (~/.local, or a $XDG_DATA_HOME that is not
// there) is left for the player to make: made here by someone else, the
// super-user for one, it would lock the player's other programs out.
int16_t Make_save_folder(void) {
  if (Place != SAVE_IN_FOLDER) return 0;
  if (Refused) return 1;
  struct stat st;
  if (stat(Folder, &st) == 0) return S_ISDIR(st.st_mode) ? 0 : 1;
  // None is made inside a folder someone made read-only (as a read-only
  // folder refuses the file itself, even to the super-user).
  char parent[PLACE_MAX];
  std::strcpy(parent, Folder);
  char* slash = std::strrchr(parent, '/');
  while (slash != nullptr && slash > parent && slash[1] == '\0') {  // "a/b/" is "a/b"
    *slash = '\0';
    slash = std::strrchr(parent, '/');
  }
  if (slash == nullptr)
    std::strcpy(parent, ".");
  else
    slash[slash == parent ? 1 : 0] = '\0';
  if (stat(parent, &st) != 0) {
    if (errno == ENOENT) Tell_missing_folder();
    return 1;
  }
  if (!S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0) return 1;
  if (mkdir(Folder, 0700) == 0) return 0;
  // Another game's first save made it a moment ago.
  return errno == EEXIST && stat(Folder, &st) == 0 && S_ISDIR(st.st_mode) ? 0 : 1;
}

int16_t Save_file_lines(int16_t width, char lines[2][SHOWN_LINE_MAX + 1]) {
  if (width > SHOWN_LINE_MAX) width = SHOWN_LINE_MAX;
  if (width < 8) width = 8;
  const char* text = Shown;
  int length = (int)std::strlen(text);
  if (length <= width) {
    std::strcpy(lines[0], text);
    lines[1][0] = '\0';
    return 1;
  }
  // The first line ends after the last '/' that fits, if there is one.
  int first = width;
  for (int i = width - 1; i > 0; i--)
    if (text[i] == '/') {
      first = i + 1;
      break;
    }
  std::memcpy(lines[0], text, (size_t)first);
  lines[0][first] = '\0';
  const char* rest = text + first;
  int rest_length = length - first;
  if (rest_length <= width) {
    std::strcpy(lines[1], rest);
  } else {
    std::strcpy(lines[1], "...");
    std::strcat(lines[1], text + length - (width - 3));
  }
  return 2;
}

}  // namespace qv
