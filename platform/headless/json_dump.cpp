// The dump command: the game's fields, then what the platform knows: the
// mouse, the mode and, in text mode, the text screen.
#include "platform/headless/headless_backend.h"
#include "platform/host/host.h"
#include "platform/host/whole_file.h"
#include "platform/screen/screen.h"

namespace qv::headless {

// The game's callback writes into the already open top-level object, so it must close whatever it
// opens itself and leave this one open. A null callback leaves out only the game's fields.
std::string dump_state(StateWriter game_state) {
  JsonWriter out;
  out.begin_object();
  if (game_state) game_state(out);

  out.key("mouse");
  out.begin_object();
  out.field("x", host::mouse.x);
  out.field("y", host::mouse.y);
  out.field("buttons", host::mouse.buttons);
  out.field("visible", screen::pointer_shown);
  out.end_object();

  // A reader should look at mode first, since text and attrs are absent in graphics mode.
  bool text = screen::mode == screen::Mode::Text;
  out.field("mode", text ? "text" : "graphics");
  if (text) {
    out.key("text");
    out.begin_array();
    for (int r = 0; r < screen::TEXT_ROWS; r++) out.value(screen::text_row_utf8(r));
    out.end_array();
    out.key("attrs");
    out.begin_array();
    // Nested row by row, so attrs[r][c] in the dump is the same cell as text_attrs[r][c].
    for (int r = 0; r < screen::TEXT_ROWS; r++) {
      out.begin_array();
      for (int c = 0; c < screen::TEXT_COLS; c++) out.value((int)screen::text_attrs[r][c]);
      out.end_array();
    }
    out.end_array();
  }
  out.end_object();
  return out.text() + "\n";
}

// The whole text is built before any file is touched.
bool write_dump(const std::string& path, StateWriter game_state, std::string& error) {
  std::string json = dump_state(game_state);
  return host::write_whole_file(path, json.data(), json.size(), error);
}

}  // namespace qv::headless
