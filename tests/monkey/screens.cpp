// The screens the monkey knows, each with what it can do there. A puzzle or
// page that lands later is one more row in the table.
#include <string>
#include <vector>

#include "maze8/board.h"
#include "monkey/monkey.h"
#include "toolkit/buttons.h"

namespace monkey {

namespace {

// The dump's mode string is "graphics" or this is false; the first row of SCREENS turns it round,
// so a dump in another mode is the farewell before its other fields are looked at.
bool In_graphics(const Value& d) { return d["mode"].string == "graphics"; }
// The has test comes first, so a dump without a help entry matches no page number, not even page
// 0.
bool Dump_help_page(const Value& d, int page) { return d.has("help") && d["help"]["page"].integer() == page; }
bool Phase(const Value& d, const char* puzzle, const char* phase) {
  return d.has(puzzle) && d[puzzle]["phase"].string == phase;
}

// Clicks or a key, whichever: what the pages, reveals and farewell wait for.
void Any_continue(const Value&, std::vector<Option>& out) {
  // The page is 640 by 350, so the ranges cover every pixel. The name is nullptr because the same
  // click or key closes several different screens, and what follows depends on which one was open.
  out.push_back({nullptr, 1, [](Monkey& m) { m.click(m.random(0, 639), m.random(0, 349)); }});
  // Only printable characters, so neither Enter (13) nor Esc (27) comes from here.
  out.push_back({nullptr, 1, [](Monkey& m) { m.key(m.random(32, 126)); }});
}

// The first field of each option is a name from SCREENS, the screen its button leads to; keep the
// spelling the same in both places.
void Menu(const Value&, std::vector<Option>& out) {
  out.push_back({"help 0", 1, [](Monkey& m) { m.click_button(qv::BTN_INSTRUCTIONS); }});
  out.push_back({"dari8", 1, [](Monkey& m) { m.click_button(qv::BTN_DARI8); }});
  out.push_back({"dizu9", 1, [](Monkey& m) { m.click_button(qv::BTN_DIZU9); }});
  out.push_back({"vuzo10", 1, [](Monkey& m) { m.click_button(qv::BTN_VUZO10); }});
  out.push_back({"farewell", 0.05, [](Monkey& m) { m.click_button(qv::BTN_MENU_QUIT); }});
}

// Interior squares whose 3x3 block holds nine different numbers.
bool Nine_target(const Value& values, int c, int r) {
  // The board is 16 columns by 11 rows. Staying one square off each edge keeps the reads below on
  // it: c = 14 reads columns 13 to 15, r = 9 reads rows 8 to 10.
  if (c < 1 || c > 14 || r < 1 || r > 9) return false;
  bool seen[10] = {};
  for (int dc = -1; dc <= 1; dc++)
    for (int dr = -1; dr <= 1; dr++) {
      int v = (int)values[r + dr][c + dc].integer();
      // The range test must stay ahead of seen[v], since v is the index. Nine squares, each from 1
      // to 9 and none repeated, can only be all nine numbers.
      if (v < 1 || v > 9 || seen[v]) return false;
      seen[v] = true;
    }
  return true;
}

// Where a click selects hex i of Dari 8: its label point.
void Click_hex(Monkey& m, int i) { m.click(qv::Anchor_x(qv::Col[i]) + 19, qv::Anchor_y(qv::Row[i], qv::Col[i]) + 1); }

void Dari8(const Value& d, std::vector<Option>& out) {
  // Hexes are numbered from 1; 0 means no hex in the walk below.
  out.push_back({"dari8", 4, [](Monkey& m) { Click_hex(m, m.random(1, qv::HEX_COUNT)); }});
  out.push_back({"dari8", 0.3, [](Monkey& m) { m.click_button(qv::BTN_CLEAR); }});
  out.push_back({"dari8", 0.5, [](Monkey& m) {
                   m.note("Dari 8 checks");
                   m.click_button(qv::BTN_CHECK);
                 }});
  out.push_back({"help 8", 1, [](Monkey& m) { m.click_button(qv::BTN_HELP); }});
  out.push_back({"dari8 reveal", 1, [](Monkey& m) { m.click_button(qv::BTN_QUIT); }});
  // Solve it from the dump: walk the cheapest path from its start hex by
  // its move codes, as the reveal does, and select every hex on it.
  const Value& hexes = d["dari8"];
  // Without a path in the dump, only the options above are offered.
  if (!hexes.has("min_path")) return;
  std::vector<int> path;
  // Entry 0 of min_path is the starting row; the entries after it are move codes.
  int dir = (int)hexes["min_path_dir"].integer(), row = (int)hexes["min_path"][0].integer();
  // Numbers run along each row from 1, so row 2 starts at 2 * HEX_COLS + 1 from the left, or at 3
  // * HEX_COLS, its last hex, from the right.
  int16_t hex = (int16_t)(dir == qv::PATH_RIGHT_TO_LEFT ? (row + 1) * qv::HEX_COLS : row * qv::HEX_COLS + 1),
          back = (int16_t)dir;
  int far = dir == qv::PATH_RIGHT_TO_LEFT ? 0 : qv::LAST_COL;
  path.push_back(hex);
  // Starts at 1 to skip the row entry, and ends at the far column even if codes remain. The hex !=
  // 0 test guards the Col lookup.
  for (size_t i = 1; i < hexes["min_path"].array.size() && hex != 0 && qv::Col[hex] != far; i++) {
    // back goes in by value and is updated through the pointer, so each step starts from the
    // direction the one before it left.
    hex = qv::Step_from(hex, back, (int16_t)hexes["min_path"][i].integer(), &back);
    if (hex != 0) path.push_back(hex);
  }
  // The path is captured by value because the option outlives this function. Clearing first drops
  // earlier random selections, which would otherwise be checked along with the path.
  out.push_back({"name entry", 1, [path](Monkey& m) {
                   m.click_button(qv::BTN_CLEAR);
                   for (int i : path) Click_hex(m, i);
                   m.note("Dari 8 solved");
                   m.click_button(qv::BTN_CHECK);
                 }});
}

void Dizu9(const Value& d, std::vector<Option>& out) {
  out.push_back({"dizu9", 4, [](Monkey& m) {
                   // Squares are 30 by 22 from (80, 30). The offsets 1 to 29 and 1 to 21 keep off
                   // the shared edges: column 15, row 10 gives x 531 to 559 and y 251 to 271.
                   m.click(80 + 30 * m.random(0, 15) + m.random(1, 29), 30 + 22 * m.random(0, 10) + m.random(1, 21));
                 }});
  out.push_back({"dizu9", 0.5, [](Monkey& m) {
                   m.note("Dizu 9 checks");
                   m.click_button(qv::BTN_CHECK);
                 }});
  out.push_back({"help 9", 1, [](Monkey& m) { m.click_button(qv::BTN_HELP); }});
  out.push_back({"dizu9 reveal", 1, [](Monkey& m) { m.click_button(qv::BTN_QUIT); }});
  // Solve it from the dump: put every square right, then check.
  Value nine = d["dizu9"];
  // Clicks only where the mark and the target disagree, whichever way round, so squares already
  // right are left alone. The dump is copied into the option, and the marks are those from when it
  // was built.
  out.push_back({"name entry", 1, [nine](Monkey& m) {
                   for (int r = 0; r < 11; r++)
                     for (int c = 0; c < 16; c++)
                       if ((nine["marked"][r][c].integer() != 0) != Nine_target(nine["values"], c, r))
                         m.click(82 + 30 * c, 33 + 22 * r);
                   m.note("Dizu 9 solved");
                   m.click_button(qv::BTN_CHECK);
                 }});
}

void Vuzo10(const Value& d, std::vector<Option>& out) {
  out.push_back({"vuzo10", 4, [](Monkey& m) { m.click_button(m.random(qv::BTN_RING_FIRST, qv::BTN_RING_LAST)); }});
  out.push_back({"vuzo10", 0.5, [](Monkey& m) {
                   m.note("Vuzo 10 checks");
                   m.click_button(qv::BTN_CHECK);
                 }});
  out.push_back({"help 10", 1, [](Monkey& m) { m.click_button(qv::BTN_HELP); }});
  out.push_back({"vuzo10 reveal", 1, [](Monkey& m) { m.click_button(qv::BTN_QUIT); }});
  // Solve it from the dump: turn each ring back by its offset (the
  // left-hand button of ring r, 3 + 2r, turns it anticlockwise).
  Value offsets = d["vuzo10"]["offsets"];
  out.push_back({"name entry", 1, [offsets](Monkey& m) {
                   // Rings count from 1, offsets from 0. Offsets 2, 0, 1, 0 press button 5 twice
                   // and button 9 once; a ring at 0 is not touched.
                   for (int r = 1; r <= 4; r++)
                     for (int n = 0; n < offsets[r - 1].integer(); n++) m.click_button((int16_t)(3 + 2 * r));
                   m.note("Vuzo 10 solved");
                   m.click_button(qv::BTN_CHECK);
                 }});
}

void Name_entry(const Value&, std::vector<Option>& out) {
  out.push_back({"menu", 1, [](Monkey& m) {
                   int n = m.random(0, 12);
                   // About one key in ten is a backspace, which may come when nothing has been
                   // typed yet. With n = 0 the name is ended empty.
                   for (int i = 0; i < n; i++) m.key(m.chance(0.1) ? 8 : m.random(32, 126));
                   // Enter four times in five, otherwise Esc.
                   m.key(m.chance(0.8) ? 13 : 27);
                 }});
  out.push_back({nullptr, 1, [](Monkey& m) { m.key(m.random(1, 255)); }});
}

// Order matters, as the first match wins. A dump in a puzzle's reveal phase also has that puzzle's
// entry, so the reveal row must precede the plain one; name entry, pause and help likewise come
// before the puzzles. "other" accepts everything and must stay last.
const std::vector<Screen> SCREENS = {
    {"farewell", [](const Value& d) { return !In_graphics(d); }, Any_continue},
    {"name entry", [](const Value& d) { return d.has("name_entry"); }, Name_entry},
    {"paused", [](const Value& d) { return d.has("paused"); }, Any_continue},
    {"help 0", [](const Value& d) { return Dump_help_page(d, 0); }, Any_continue},
    {"help 8", [](const Value& d) { return Dump_help_page(d, 8); }, Any_continue},
    {"help 9", [](const Value& d) { return Dump_help_page(d, 9); }, Any_continue},
    {"help 10", [](const Value& d) { return Dump_help_page(d, 10); }, Any_continue},
    {"dari8 reveal", [](const Value& d) { return Phase(d, "dari8", "reveal"); }, Any_continue},
    {"dari8", [](const Value& d) { return d.has("dari8"); }, Dari8},
    {"dizu9 reveal", [](const Value& d) { return Phase(d, "dizu9", "reveal"); }, Any_continue},
    {"dizu9", [](const Value& d) { return d.has("dizu9"); }, Dizu9},
    {"vuzo10 reveal", [](const Value& d) { return Phase(d, "vuzo10", "reveal"); }, Any_continue},
    {"vuzo10", [](const Value& d) { return d.has("vuzo10"); }, Vuzo10},
    {"menu", [](const Value& d) { return d["game"].integer() == 0; }, Menu},
    {"other", [](const Value&) { return true; }, Any_continue},
};

}  // namespace

const std::vector<Screen>& Screens() { return SCREENS; }

// Returns a reference into the table, so it stays valid after the dump is gone. The last row
// accepts any dump, so there is always an answer.
const Screen& Screen_of(const Value& dump) {
  for (const Screen& s : SCREENS)
    if (s.is(dump)) return s;
  return SCREENS.back();
}

}  // namespace monkey
