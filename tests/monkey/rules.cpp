// The rules the monkey checks after every event, each read from the dump:
// the clock never runs back in a game, the best-times board keeps its order
// and QV1.SAV holds every time ranked (a save refused by a read-only file
// is told, and leaves the file as it was), Dari 8's count is what its selected
// hexes add up to, Dizu 9's marks change only where the player pressed (or
// as giving up sets them), and Vuzo 10's rings only turn.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "monkey/monkey.h"

namespace monkey {

namespace {

std::string Text(const char* format, long a, long b = 0, long c = 0) {
  char buf[200];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  return buf;
}

std::vector<int> Ints(const Value& array) {
  std::vector<int> out;
  for (const Value& v : array.array) out.push_back((int)v.integer());
  return out;
}

std::vector<std::vector<int>> Grid(const Value& rows) {
  std::vector<std::vector<int>> out;
  for (const Value& row : rows.array) out.push_back(Ints(row));
  return out;
}

// The square a press at (x, y) toggles, as the game works it out; -1 off
// the board.
int Square_at(int x, int y) {
  if (x < 80 || x >= 560 || y < 30 || y >= 272) return -1;
  return (y - 30) / 22 * 16 + (x - 80) / 30;
}

bool Nine_target(const std::vector<std::vector<int>>& v, int c, int r) {
  if (c < 1 || c > 14 || r < 1 || r > 9) return false;
  bool seen[10] = {};
  for (int dc = -1; dc <= 1; dc++)
    for (int dr = -1; dr <= 1; dr++) {
      int n = v[r + dr][c + dc];
      if (n < 1 || n > 9 || seen[n]) return false;
      seen[n] = true;
    }
  return true;
}

std::vector<unsigned char> Read_save_file() {
  std::vector<unsigned char> bytes;
  int fd = open("QV1.SAV", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  unsigned char buf[1024];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
  close(fd);
  if (bytes.empty()) bytes.push_back(0);  // there, but empty: not a table
  return bytes;
}

// A name as the dump shows it, for the names the monkey types (printable
// ASCII): up to its NUL, at most the field's 12 bytes.
std::string Shown_name(const unsigned char* field) {
  std::string s;
  for (int i = 0; i < 12 && field[i] != 0; i++) s += (char)field[i];
  return s;
}

}  // namespace

void Rules::check(const Value& dump, const std::vector<Press>& presses, bool read_only) {
  clock(dump);
  scores(dump, read_only);
  dari8(dump);
  dizu9(dump, presses);
  vuzo10(dump);
}

void Rules::dari8(const Value& dump) {
  // The selection is the puzzle's own, so this holds under a page too.
  if (!dump.has("dari8")) return;
  const Value& hexes = dump["dari8"];
  if (hexes["phase"].string == "building") return;
  long sum = 0;
  for (const Value& i : hexes["selected"].array) {
    int64_t index = i.integer();
    if (index < 1 || index > (int64_t)hexes["values"].array.size())
      throw Broken(Text("Dari 8 selects the hex %ld", (long)index));
    sum += hexes["values"][(size_t)index - 1].integer();
  }
  if (sum != hexes["count"].integer())
    throw Broken(Text("Dari 8's count is %ld, the selected hexes add up to %ld", (long)hexes["count"].integer(), sum));
}

void Rules::clock(const Value& dump) {
  int game = (int)dump["game"].integer();
  int minutes = (int)dump["clock"][0].integer(), seconds = (int)dump["clock"][1].integer();
  // Past 99 minutes the seconds are no longer wrapped.
  if (minutes < 0 || minutes > 99 || seconds < 0 || (seconds > 59 && minutes < 99))
    throw Broken(Text("the clock reads %ld:%02ld", minutes, seconds));
  int total = minutes * 60 + seconds;
  if (game != 0 && game == game_ && total < clock_seconds_)
    throw Broken(Text("the clock went back from %ld to %ld seconds in game %ld", clock_seconds_, total, game));
  bool paused = dump.has("paused");
  if (paused && was_paused_ && total != clock_seconds_)
    throw Broken(Text("the clock ran under the cover, from %ld to %ld seconds", clock_seconds_, total));
  was_paused_ = paused;
  game_ = game;
  clock_seconds_ = total;
}

void Rules::scores(const Value& dump, bool read_only) {
  const Value& rows = dump["hi_score"];
  if (rows.array.size() != 10) throw Broken("the dump has no ten best-times rows");
  for (int c = 0; c < 3; c++)
    for (int r = 0; r + 1 < 8; r++)
      if (rows[r]["times"][c].integer() > rows[r + 1]["times"][c].integer())
        throw Broken(Text("column %ld is out of order at row %ld", c, r));

  // A new place: its time joins the times ranked so far.
  bool entry = dump.has("name_entry");
  if (entry && !entry_seen_) {
    int c = (int)dump["name_entry"]["column"].integer(), p = (int)dump["name_entry"]["place"].integer();
    pending_column_ = c;
    pending_time_ = (int)rows[p]["times"][c].integer();
    ranked_[c].push_back(pending_time_);
  }
  entry_seen_ = entry;

  std::vector<unsigned char> file = Read_save_file();
  // A refused save leaves the file as it was, and is told; the time stays
  // on the board, and reaches the file with the next save that works.
  if (read_only && !blocked_) {
    blocked_ = true;
    told_ = false;
    kept_file_ = file;
  }
  if (blocked_) {
    if (dump["name_entry"]["phase"].string == "not saved") told_ = true;
    if (file != kept_file_) throw Broken("a read-only QV1.SAV was written");
    if (!read_only) {
      if (!told_) throw Broken("a time that could not be saved was not told");
      blocked_ = false;
      stale_ = true;
      unsaved_.push_back({pending_column_, pending_time_});
    }
    return;
  }
  if (stale_ && file != kept_file_) {
    stale_ = false;  // a later save wrote the whole board, those times too
    unsaved_.clear();
  }
  if (stale_ && dump["mode"].string == "text") ended_ = true;
  if (stale_ && ended_ && dump["mode"].string == "graphics") {
    // The program ended and started again: what was never saved went with
    // it, and the board is the file's again.
    ended_ = false;
    for (const auto& [c, t] : unsaved_) {
      std::vector<int>& times = ranked_[c];
      if (auto it = std::find(times.begin(), times.end(), t); it != times.end()) times.erase(it);
    }
    unsaved_.clear();
    stale_ = false;
  }
  if (stale_) return;

  if (file.empty()) {
    if (!ranked_.empty() && !entry) throw Broken("a time was ranked, but there is no QV1.SAV");
    return;
  }
  if (file.size() != 428 || std::string(file.begin(), file.begin() + 4) != std::string("Q&V\1", 4))
    throw Broken(Text("QV1.SAV is no best-times file (%ld bytes)", (long)file.size()));
  auto time_at = [&](int r, int c) {
    const unsigned char* t = file.data() + 4 + 42 * r + 36 + 2 * c;
    return (int)(int16_t)(t[0] | t[1] << 8);
  };
  int32_t sum = 0;
  for (int r = 0; r < 8; r++)
    for (int c = 0; c < 3; c++) sum += time_at(r, c);
  const unsigned char* s = file.data() + 424;
  if ((int32_t)((uint32_t)s[0] | (uint32_t)s[1] << 8 | (uint32_t)s[2] << 16 | (uint32_t)s[3] << 24) != sum)
    throw Broken("QV1.SAV's check value does not match its times");

  // Every time ranked so far is in the file, best eight of each column.
  for (const auto& [c, times] : ranked_) {
    std::vector<int> want = times, have;
    std::sort(want.begin(), want.end());
    if (want.size() > 8) want.resize(8);
    // The time being named is not written yet.
    if (entry && c == pending_column_)
      if (auto it = std::find(want.begin(), want.end(), pending_time_); it != want.end()) want.erase(it);
    for (int r = 0; r < 8; r++) have.push_back(time_at(r, c));
    for (int t : want) {
      auto it = std::find(have.begin(), have.end(), t);
      if (it == have.end()) throw Broken(Text("QV1.SAV lacks the time %ld ranked in column %ld", t, c));
      *it = -1;
    }
  }
  // Outside the name entry, the file holds the table the board shows.
  if (!entry)
    for (int r = 0; r < 10; r++)
      for (int c = 0; c < 3; c++) {
        if (time_at(r, c) != rows[r]["times"][c].integer())
          throw Broken(Text("QV1.SAV's time at row %ld, column %ld is not the board's", r, c));
        if (r < 8 && Shown_name(file.data() + 4 + 42 * r + 12 * c) != rows[r]["names"][c].string)
          throw Broken(Text("QV1.SAV's name at row %ld, column %ld is not the board's", r, c));
      }
}

void Rules::dizu9(const Value& dump, const std::vector<Press>& presses) {
  nine_presses_.insert(nine_presses_.end(), presses.begin(), presses.end());
  if (!dump.has("dizu9")) {
    // A page or the name entry covers the board; a game's end clears it.
    if (dump["game"].integer() != 2) nine_on_ = false;
    return;
  }
  const Value& nine = dump["dizu9"];
  std::vector<std::vector<int>> values = Grid(nine["values"]), marks = Grid(nine["marked"]);
  if (values.size() != 11 || marks.size() != 11) throw Broken("Dizu 9's board is not 11 rows");
  if (!nine_on_) {
    nine_on_ = true;
    nine_values_ = values;
    nine_marks_ = std::vector<std::vector<int>>(11, std::vector<int>(16, 0));  // a new board: none marked
    nine_presses_.clear();
  }
  if (values != nine_values_) throw Broken("Dizu 9's numbers changed during the game");

  if (nine["phase"].string == "reveal") {
    for (int r = 0; r < 11; r++)
      for (int c = 0; c < 16; c++)
        if ((marks[r][c] != 0) != Nine_target(values, c, r))
          throw Broken(Text("after Quit, square (%ld, %ld) is ", c, r) + (marks[r][c] ? "marked" : "unmarked"));
    nine_marks_ = marks;
    return;
  }
  // Each press toggles at most the one square under it, once every button is
  // up again: a change takes up a press on its square. A press that changed
  // nothing (on a button, off the board, closing a page) has had its effect
  // by the time the next one starts.
  for (int r = 0; r < 11; r++)
    for (int c = 0; c < 16; c++) {
      if (marks[r][c] == nine_marks_[r][c]) continue;
      auto press = std::find_if(nine_presses_.begin(), nine_presses_.end(),
                                [&](const Press& p) { return Square_at(p.x, p.y) == r * 16 + c; });
      if (press == nine_presses_.end()) {
        std::string where;
        for (const Press& p : nine_presses_) where += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        throw Broken(Text("Dizu 9's square (%ld, %ld) changed with no press on it; presses pending:", c, r) +
                     (where.empty() ? " none" : where));
      }
      nine_presses_.erase(press);
    }
  if (nine_presses_.size() > 2) nine_presses_.erase(nine_presses_.begin(), nine_presses_.end() - 2);
  nine_marks_ = marks;
}

void Rules::vuzo10(const Value& dump) {
  if (!dump.has("vuzo10")) {
    if (dump["game"].integer() != 3) dial_on_ = false;
    return;
  }
  const Value& dial = dump["vuzo10"];
  std::vector<std::vector<int>> rings = Grid(dial["rings"]);
  std::vector<int> offsets = Ints(dial["offsets"]);
  if (rings.size() != 4 || offsets.size() != 4) throw Broken("Vuzo 10 has not four rings");
  for (int r = 1; r <= 4; r++) {
    if ((int)rings[r - 1].size() != 4 * r)
      throw Broken(Text("Vuzo 10's ring %ld has %ld slots", r, (long)rings[r - 1].size()));
    if (offsets[r - 1] < 0 || offsets[r - 1] >= 4 * r)
      throw Broken(Text("Vuzo 10's ring %ld has the offset %ld", r, offsets[r - 1]));
  }
  // Ring r turned clockwise t slots from the arrangement shows its slot j
  // (from 0) holding the arrangement's slot j + t.
  auto turned = [&](int r, int t) {
    int n = 4 * r;
    std::vector<int> out(n);
    for (int j = 0; j < n; j++) out[j] = dial_reference_[r - 1][((j + t) % n + n) % n];
    return out;
  };
  if (!dial_on_) {
    dial_on_ = true;
    dial_reference_.assign(4, {});
    for (int r = 1; r <= 4; r++) {
      int n = 4 * r;
      dial_reference_[r - 1].assign(n, 0);
      for (int j = 0; j < n; j++) dial_reference_[r - 1][(j + offsets[r - 1]) % n] = rings[r - 1][j];
    }
    // The arrangement was generated solved: every quadrant holds 1 to 10.
    for (int q = 1; q <= 4; q++) {
      std::vector<int> numbers;
      for (int r = 1; r <= 4; r++)
        for (int j = r * (q - 1); j < r * q; j++) numbers.push_back(dial_reference_[r - 1][j]);
      std::sort(numbers.begin(), numbers.end());
      for (int i = 0; i < 10; i++)
        if (numbers[i] != i + 1)
          throw Broken(Text("Vuzo 10's arrangement turned back is not solved in quadrant %ld", q));
    }
  }
  // Giving up may re-reference the dial by whole quarter turns (ring r by
  // r slots, all rings alike); nothing else moves it.
  int quarters = dial["phase"].string == "reveal" ? 3 : 0;
  for (int k = 0; k <= quarters; k++) {
    bool all = true;
    for (int r = 1; r <= 4 && all; r++) all = rings[r - 1] == turned(r, offsets[r - 1] + k * r);
    if (all) return;
  }
  throw Broken("Vuzo 10's rings are not the arrangement turned by their offsets");
}

}  // namespace monkey
