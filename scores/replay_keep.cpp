// The replays kept beside the best times: the data folder's replays/, one
// file a ranked place, each the replay of the game that made its time,
// named so a person can tell which ("dizu9-place2-0m04s-ALI-2026-05-03.txt").
// They follow the board: a time that moves down a place renames its file,
// one that leaves the board takes its file with it, so the folder never
// holds more than the 24 ranked places. QV1.SAV is saved first and never
// touched here, so keeping a replay cannot cost a time; the replays are
// kept during a save's turn at the data folder, written as QV1.SAV is.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/host/services.h"
#include "scores/beside_names.h"
#include "scores/data_file.h"
#include "scores/hi_score.h"
#include "scores/replay_keep.h"
#include "scores/save_place.h"
#include "toolkit/kit.h"

namespace qv {

constexpr const char* REPLAY_GAME_WORD[3] = {"dari8", "dizu9", "vuzo10"};
constexpr const char* REPLAY_GAME_NAME[3] = {"Dari 8", "Dizu 9", "Vuzo 10"};
constexpr char REPLAY_FOLDER[] = "replays";
constexpr char REPLAY_SUFFIX[] = ".txt";
constexpr unsigned char REPLAY_HEAD[] = "# Quorvane replay";
constexpr int REPLAY_MAX_BYTES = 16 * 1024 * 1024;  // as much as a script may be
// A replay moving between names: hidden, with the game's process number,
// so a killed game's leftover is known for one.
constexpr char REPLAY_MOVE_PREFIX[] = ".replay.";
constexpr char REPLAY_MOVE_ENDING[] = ".move";
constexpr int REPLAY_HEAD_BYTES = 4096;    // the ranked line is among the first lines
constexpr int KEPT_MAX = RANKED_ROWS + 1;  // the board's column and the new one

struct Kept_replay {
  char file[256];
  int16_t place;  // 0..7 by its name; RANKED_ROWS for the new one
  int16_t time;
  char name[12];
  int16_t row;  // where it goes on the board, or -1
};

// The part of a name a file name can carry: letters and digits, the rest
// as '_'.
static void File_name_part(const char* name, char* out) {
  int n = 0;
  for (const char* p = name; *p && n < 10; p++) {
    char c = *p;
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    out[n++] = plain ? c : '_';
  }
  if (n == 0)
    std::strcpy(out, "noname");
  else
    out[n] = '\0';
}

// "<game>-place<N>-": the front of every kept replay of a column.
static int Place_prefix(int16_t column, char* out, size_t size) {
  return std::snprintf(out, size, "%s-place", REPLAY_GAME_WORD[column]);
}

// The place a kept replay's name gives (0..7), or -1 when the name is not
// one of ours for this column.
static int16_t Place_of(int16_t column, const char* file) {
  char prefix[32];
  int n = Place_prefix(column, prefix, sizeof prefix);
  size_t length = std::strlen(file), suffix = sizeof REPLAY_SUFFIX - 1;
  if (std::strncmp(file, prefix, (size_t)n) != 0 || length <= (size_t)n + 2 + suffix) return -1;
  if (std::strcmp(file + length - suffix, REPLAY_SUFFIX) != 0) return -1;
  char digit = file[n];
  if (digit < '1' || digit > '8' || file[n + 1] != '-') return -1;
  return (int16_t)(digit - '1');
}

// The time and name a kept replay's ranked line claims; 0 when it has one.
static int16_t Read_claim(int dir, const char* file, int16_t column, int16_t* time, char* name) {
  int fd = openat(dir, file, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 1;
  char head[REPLAY_HEAD_BYTES + 1];
  ssize_t got = read(fd, head, REPLAY_HEAD_BYTES);
  close(fd);
  if (got <= 0) return 1;
  head[got] = '\0';
  char want[32];
  std::snprintf(want, sizeof want, "ranked %s ", REPLAY_GAME_WORD[column]);
  for (char* line = head; line && *line; line = std::strchr(line, '\n') ? std::strchr(line, '\n') + 1 : nullptr) {
    if (std::strncmp(line, want, std::strlen(want)) != 0) continue;
    char* at = line + std::strlen(want);
    char* end_of_line = std::strchr(at, '\n');
    if (end_of_line) *end_of_line = '\0';
    int minutes = 0, seconds = 0, used = 0;
    if (std::sscanf(at, "%d:%2d%n", &minutes, &seconds, &used) != 2) return 1;
    at += used;
    if (*at == ' ') at++;
    *time = (int16_t)(minutes * 100 + seconds);
    std::snprintf(name, 12, "%.10s", at);
    return 0;
  }
  return 1;
}

// The folder's entries from the first, through a descriptor of their own
// (one made by dup shares its place in the folder with `dir`).
static DIR* Listing_of(int dir) {
  int again = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = again < 0 ? nullptr : fdopendir(again);
  if (!listing && again >= 0) close(again);
  return listing;
}

// What killed keeps left: a replay written beside its name, or one moving
// between names, whose game has ended.
static void Remove_stale_replays(int dir) {
  DIR* listing = Listing_of(dir);
  if (!listing) return;
  size_t move_prefix = sizeof REPLAY_MOVE_PREFIX - 1;
  while (struct dirent* e = readdir(listing)) {
    const char* entry = e->d_name;
    if (std::strncmp(entry, REPLAY_MOVE_PREFIX, move_prefix) == 0) {
      size_t length = std::strlen(entry), ending = sizeof REPLAY_MOVE_ENDING - 1;
      if (length > ending && std::strcmp(entry + length - ending, REPLAY_MOVE_ENDING) == 0 &&
          Writer_ended(std::strtol(entry + move_prefix, nullptr, 10)))
        unlinkat(dir, entry, 0);
      continue;
    }
    // ".<name>.<process>-<random>.new", the name one of a kept replay's.
    const char* txt = std::strstr(entry, ".txt.");
    if (entry[0] != '.' || !txt) continue;
    char name[256];
    size_t n = (size_t)(txt - entry) + 3;
    if (n >= sizeof name) continue;
    std::memcpy(name, entry + 1, n);
    name[n] = '\0';
    bool ours = false;
    for (int16_t column = 0; column < 3; column++) ours = ours || Place_of(column, name) >= 0;
    if (ours && Writer_ended(Writer_named(entry, name, NEW_ENDING))) unlinkat(dir, entry, 0);
  }
  closedir(listing);
}

// The replays of the column on file, by their places, then the new one.
static int Kept_of(int dir, int16_t column, Kept_replay* kept) {
  int count = 0;
  DIR* listing = Listing_of(dir);
  if (listing) {
    while (struct dirent* e = readdir(listing)) {
      int16_t place = Place_of(column, e->d_name);
      if (place < 0 || count >= KEPT_MAX - 1 || std::strlen(e->d_name) >= sizeof kept[0].file) continue;
      Kept_replay& k = kept[count];
      if (Read_claim(dir, e->d_name, column, &k.time, k.name) != 0) continue;
      std::strcpy(k.file, e->d_name);
      k.place = place;
      k.row = -1;
      count++;
    }
    closedir(listing);
  }
  // Oldest places first: the board keeps equal times in the order they came.
  for (int i = 1; i < count; i++)
    for (int j = i; j > 0 && kept[j].place < kept[j - 1].place; j--) {
      Kept_replay t = kept[j];
      kept[j] = kept[j - 1];
      kept[j - 1] = t;
    }
  Kept_replay& k = kept[count];
  k.file[0] = '\0';
  k.place = RANKED_ROWS;
  k.row = -1;
  return count + 1;
}

// The file's name for its place: the place changed, the rest as it was
// (or, for the new one, made from its time, name and today's date).
static void Name_for_row(int16_t column, const Kept_replay& k, char* out, size_t size, const char* new_rest) {
  char prefix[32];
  int n = Place_prefix(column, prefix, sizeof prefix);
  const char* rest = k.place < RANKED_ROWS ? k.file + n + 2 : new_rest;
  std::snprintf(out, size, "%s%d-%s", prefix, k.row + 1, rest);
}

// Every kept replay of the column to the name of its place on the board as
// the file now holds it, those whose time left it gone; by way of
// temporary names, so that no rename lands on a file still to move. Then
// the new one is written at its place's name. 0 when it is there.
static int16_t Follow_the_board(int dir, int16_t column, Kept_replay* kept, int count, const char* new_rest,
                                const char* text, bool locked) {
  for (int r = 0; r < RANKED_ROWS; r++) {
    char name[13];
    std::memcpy(name, hi_score[r].best_name[column], 12);
    name[12] = '\0';
    for (int i = 0; i < count; i++) {
      if (kept[i].row >= 0 || kept[i].time != hi_score[r].best_time[column] || std::strcmp(kept[i].name, name) != 0)
        continue;
      kept[i].row = (int16_t)r;
      break;
    }
  }
  char moving[KEPT_MAX][64];
  int old = count - 1;  // the new one is last
  for (int i = 0; i < old; i++) {
    std::snprintf(moving[i], sizeof moving[i], "%s%ld.%d%s", REPLAY_MOVE_PREFIX, (long)getpid(), i, REPLAY_MOVE_ENDING);
    if (kept[i].row < 0)
      unlinkat(dir, kept[i].file, 0);
    else if (renameat(dir, kept[i].file, dir, moving[i]) != 0)
      kept[i].row = -1;
  }
  for (int i = 0; i < old; i++) {
    if (kept[i].row < 0) continue;
    char target[256];
    Name_for_row(column, kept[i], target, sizeof target, new_rest);
    if (renameat(dir, moving[i], dir, target) != 0) unlinkat(dir, moving[i], 0);
  }
  const Kept_replay& added = kept[old];
  if (added.row < 0) return 0;  // its time is no longer on the board: nothing to keep
  char target[256];
  Name_for_row(column, added, target, sizeof target, new_rest);
  Data_file kind = {target, REPLAY_HEAD, (int)sizeof REPLAY_HEAD - 1, REPLAY_MAX_BYTES};
  if (locked) Remove_leftovers(dir, kind, true);
  return Write_safely(dir, kind, (const unsigned char*)text, (int)std::strlen(text)) == 0 ? 0 : 1;
}

int16_t Keep_replay(int16_t column, int16_t place, int16_t time, const char* name) {
  if (column < 0 || column > 2) return 0;
  // The date the time was made, for the file's name and its first line.
  long now = qv::time(nullptr);
  std::time_t when = (std::time_t)now;
  std::tm local{};
  localtime_r(&when, &local);
  char date[16], title[128];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  std::snprintf(title, sizeof title, "Quorvane replay: %s, place %d, %d:%02d, %s, %s %02d:%02d",
                REPLAY_GAME_NAME[column], place + 1, time / 100, time % 100, name, date, local.tm_hour, local.tm_min);
  const char* text = host::replay_of_ranked_game(column, time, name, title);
  if (!text) return 0;

  char player[12], rest[128];
  File_name_part(name, player);
  std::snprintf(rest, sizeof rest, "%dm%02ds-%s-%s%s", time / 100, time % 100, player, date, REPLAY_SUFFIX);
  Save_turn turn;
  int dir = Take_kept_folder(&turn, REPLAY_FOLDER);
  int16_t result = 1;
  if (dir >= 0) {
    // Without the lock another game's keep may be under way.
    if (turn.table >= 0) Remove_stale_replays(dir);
    // The board as the file holds it now: another game may have saved.
    Reload_scores();
    Kept_replay kept[KEPT_MAX];
    int count = Kept_of(dir, column, kept);
    kept[count - 1].time = time;
    std::snprintf(kept[count - 1].name, sizeof kept[count - 1].name, "%.10s", name);
    result = Follow_the_board(dir, column, kept, count, rest, text, turn.table >= 0);
    close(dir);
  }
  End_save_turn(&turn);
  return result;
}

}  // namespace qv
