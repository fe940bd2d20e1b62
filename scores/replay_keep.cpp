// The replays kept beside the best times: the data folder's replays/, one
// file a ranked place, each the replay of the game that made its time,
// named so a person can tell which ("dizu9-place2-0m04s-ALI-2026-05-03.txt").
// They follow the board: a time that moves down a place renames its file,
// one that leaves the board takes its file with it, so the folder never
// holds more than the 24 ranked places. QV1.SAV is saved first and never
// touched here, so keeping a replay cannot cost a time.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/services.h"
#include "scores/hi_score.h"
#include "scores/replay_keep.h"
#include "scores/save_place.h"
#include "toolkit/kit.h"

namespace qv {

constexpr const char* REPLAY_GAME_WORD[3] = {"dari8", "dizu9", "vuzo10"};
constexpr const char* REPLAY_GAME_NAME[3] = {"Dari 8", "Dizu 9", "Vuzo 10"};
constexpr char REPLAY_SUFFIX[] = ".txt";
// A replay being written, or moving between names: hidden, with the game's
// process number, so a killed game's leftover is known for one.
constexpr char REPLAY_TEMP_PREFIX[] = ".replay.";
constexpr int REPLAY_HEAD_BYTES = 4096;  // the ranked line is among the first lines
constexpr int REPLAY_LOCK_WAIT_MS = 5000;
constexpr int KEPT_MAX = RANKED_ROWS + 1;  // the board's column and the new one

struct Kept_replay {
  char file[256];
  int16_t place;  // 0..7 by its name; RANKED_ROWS for the new one
  int16_t time;
  char name[12];
  int16_t row;  // where it goes on the board, or -1
};

static int Replay_folder_path(char* out, size_t size) {
  return std::snprintf(out, size, "%s/replays", Save_folder()) < (int)size ? 0 : 1;
}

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

static int16_t Lock_replays(int dir) {
  for (int waited = 0; waited < REPLAY_LOCK_WAIT_MS; waited++) {
    if (flock(dir, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return 0;  // no locks here: go on without
    struct timespec ms = {0, 1000000};
    nanosleep(&ms, nullptr);
  }
  return 1;
}

// A temporary of a game that has ended: a killed keep's leftover.
static void Remove_stale_temps(int dir) {
  int again = dup(dir);
  DIR* listing = again < 0 ? nullptr : fdopendir(again);
  if (!listing) {
    if (again >= 0) close(again);
    return;
  }
  size_t prefix = sizeof REPLAY_TEMP_PREFIX - 1;
  while (struct dirent* e = readdir(listing)) {
    if (std::strncmp(e->d_name, REPLAY_TEMP_PREFIX, prefix) != 0) continue;
    long pid = std::strtol(e->d_name + prefix, nullptr, 10);
    if (pid <= 0 || pid == (long)getpid() || (kill((pid_t)pid, 0) != 0 && errno == ESRCH)) unlinkat(dir, e->d_name, 0);
  }
  closedir(listing);
}

static int16_t Write_new_replay(int dir, const char* temp, const char* text, mode_t mode) {
  int fd = openat(dir, temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return 1;
  size_t left = std::strlen(text);
  const char* at = text;
  bool ok = true;
  while (left > 0 && ok) {
    ssize_t n = write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      at += n;
      left -= (size_t)n;
    }
  }
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok) unlinkat(dir, temp, 0);
  return ok ? 0 : 1;
}

// The replays of the column on file, by their places, then the new one.
static int Kept_of(int dir, int16_t column, Kept_replay* kept, const char* new_temp) {
  int count = 0;
  int again = dup(dir);
  DIR* listing = again < 0 ? nullptr : fdopendir(again);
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
  } else if (again >= 0) {
    close(again);
  }
  // Oldest places first: the board keeps equal times in the order they came.
  for (int i = 1; i < count; i++)
    for (int j = i; j > 0 && kept[j].place < kept[j - 1].place; j--) {
      Kept_replay t = kept[j];
      kept[j] = kept[j - 1];
      kept[j - 1] = t;
    }
  Kept_replay& k = kept[count];
  std::snprintf(k.file, sizeof k.file, "%s", new_temp);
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
// the file now holds it; those whose time left it go. By way of temporary
// names, so that no rename lands on a file still to move.
static int16_t Follow_the_board(int dir, int16_t column, Kept_replay* kept, int count, const char* new_rest) {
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
  int16_t result = 0;
  char moving[KEPT_MAX][64];
  for (int i = 0; i < count; i++) {
    std::snprintf(moving[i], sizeof moving[i], "%s%ld.%d.move", REPLAY_TEMP_PREFIX, (long)getpid(), i);
    if (kept[i].row < 0) {
      unlinkat(dir, kept[i].file, 0);
    } else if (renameat(dir, kept[i].file, dir, moving[i]) != 0) {
      kept[i].row = -1;
      if (kept[i].place == RANKED_ROWS) result = 1;
    }
  }
  for (int i = 0; i < count; i++) {
    if (kept[i].row < 0) continue;
    char target[256];
    Name_for_row(column, kept[i], target, sizeof target, new_rest);
    if (renameat(dir, moving[i], dir, target) != 0) {
      unlinkat(dir, moving[i], 0);
      if (kept[i].place == RANKED_ROWS) result = 1;
    }
  }
  return result;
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

  char folder[4200];
  if (Replay_folder_path(folder, sizeof folder) != 0) return 1;
  struct stat above;
  mode_t folder_mode = stat(Save_folder(), &above) == 0 ? (above.st_mode & 0777) : 0700;
  if (mkdir(folder, folder_mode) != 0 && errno != EEXIST) return 1;
  int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return 1;
  if (Lock_replays(dir) != 0) {
    close(dir);
    return 1;
  }
  Remove_stale_temps(dir);

  struct stat table;
  mode_t mode = stat(Save_file(), &table) == 0 ? (table.st_mode & 0666) : 0644;
  char temp[64], player[12], rest[128];
  std::snprintf(temp, sizeof temp, "%s%ld.new", REPLAY_TEMP_PREFIX, (long)getpid());
  File_name_part(name, player);
  std::snprintf(rest, sizeof rest, "%dm%02ds-%s-%s%s", time / 100, time % 100, player, date, REPLAY_SUFFIX);
  int16_t result = Write_new_replay(dir, temp, text, mode);
  if (result == 0) {
    // The board as the file holds it now: another game may have saved.
    Reload_scores();
    Kept_replay kept[KEPT_MAX];
    int count = Kept_of(dir, column, kept, temp);
    kept[count - 1].time = time;
    std::snprintf(kept[count - 1].name, sizeof kept[count - 1].name, "%.10s", name);
    result = Follow_the_board(dir, column, kept, count, rest);
  }
  flock(dir, LOCK_UN);
  close(dir);
  return result;
}

}  // namespace qv
