// The command line: choose the window or the headless runner, then run the
// game and hold its farewell screen for a moment.
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/data_folder.h"
#include "app/headless_runner.h"
#include "app/licence.h"
#include "app/record_target.h"
#include "app/run_game.h"
#include "app/state_dump.h"
#include "app/verify.h"
#include "app/watch_replay.h"
#include "app/window_backend.h"
#include "frame/frame.h"
#include "frame/version.h"
#include "platform/host/host.h"
#include "scores/save_place.h"

namespace {

namespace host = qv::host;

// Printed by main, which adds the line about the best times itself once the data folder is
// settled. The limits named here are enforced elsewhere, such as the seed's range in parse_seed,
// so a change to one needs a change to the other.
constexpr const char USAGE[] =
    "Usage: quorvane [--seed N] [--no-mouse] [--fullscreen] [--dos] [--dos-clock]\n"
    "                [--data-dir DIR] [--record FILE]\n"
    "       quorvane --headless [--script FILE] [--seed N] [--no-mouse] [--dos] [--dos-clock]\n"
    "                [--data-dir DIR] [--record FILE]\n"
    "       quorvane --replay FILE [--fullscreen]\n"
    "       quorvane --verify FILE...\n"
    "       quorvane --help | --version\n"
    "\n"
    "  --headless      run with no window, on a virtual clock, taking input from a script\n"
    "  --script FILE   the headless run's commands, one a line (without it the run\n"
    "                  ends at the game's first input read)\n"
    "  --seed N        start the random generator from N (0 to 4294967295) to replay boards\n"
    "  --no-mouse      start as though no mouse driver were loaded\n"
    "  --fullscreen    fill the screen instead of opening a window\n"
    "  --dos           play as the DOS game did: the clock runs on while the window is\n"
    "                  away, keys do nothing on the menu and in play, the splash\n"
    "                  cannot be cut short, and QV1.SAV is kept in the current folder\n"
    "                  (unless --data-dir says otherwise)\n"
    "  --dos-clock     only a puzzle's clock as on DOS: it runs on while the window is\n"
    "                  away (without it the clock stops and the board is covered\n"
    "                  until you come back and click or press a key)\n"
    "  --data-dir DIR  keep the best times (QV1.SAV) in DIR, not in the data folder\n"
    "                  ($XDG_DATA_HOME/quorvane or ~/.local/share/quorvane); \".\" is\n"
    "                  the current folder, as the DOS game had it\n"
    "  --record FILE   write the game down as it is played, as a headless script that\n"
    "                  replays it exactly (under it, SIGUSR1 takes a snapshot and a\n"
    "                  dump beside FILE, marked in it for the replay)\n"
    "  --replay FILE   play a recording in the window at its own pace; nothing is\n"
    "                  saved, and any key stops it\n"
    "  --verify FILE...  replay recordings headless against a scratch data folder and\n"
    "                  say, one line each, whether each ends in the best times it\n"
    "                  claims (status 0 only when all do)\n"
    "  --help          show this help\n"
    "  --version       show the version and the licence\n"
    "\n"
    "Script commands (blank lines and lines starting with # are skipped; a run reads\n"
    "them as it goes, after a first pass has checked every line):\n"
    "  wait MS          let MS milliseconds of virtual time pass\n"
    "  move X Y         move the mouse to page pixel (X, Y)\n"
    "  down [BUTTON]    press a mouse button: left (the default), right or middle\n"
    "  up [BUTTON]      release it\n"
    "  click X Y [MS]   move, press left, hold MS ms (default 100), release\n"
    "  key NAME         one key: a character, Enter, Esc, Backspace, Tab, Space, Up, Down,\n"
    "                   Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1..F10\n"
    "  type TEXT        the rest of the line, one key per character\n"
    "  snapshot FILE    the screen as an indexed-colour PNG\n"
    "  dump FILE        the program's state as JSON\n"
    "  focus out|in     as if the window lost the keyboard focus, or got it back\n"
    "  close            as if the window were closed\n"
    "A recording's first lines, before its first input command, fix the run:\n"
    "  version V        the version of the game that recorded it\n"
    "  seed N           as --seed N\n"
    "  option OPTION    --dos, --dos-clock or --no-mouse, as on the command line\n"
    "  time HH:MM:SS.mmm  the time of day the run starts at (12:00:00.000 unless told)\n"
    "  draws N          start-up draws the random generator on to N numbers, and\n"
    "  clock-second S   gives the puzzle clock S as its last second, and\n"
    "  menu-focus F     puts the menu's keys' focus on button F (0 to 4): a replay\n"
    "                   that begins at the menu before a puzzle\n"
    "and anywhere:\n"
    "  ranked GAME M:SS NAME  the best time the recording claims (dari8, dizu9, vuzo10)\n"
    "  end              the recording ends here, whole\n"
    "\n"
    "Exit status: 0 after the farewell or a close; 1 when start-up cannot go on (no\n"
    "display, no mouse); 2 for a bad option or script (or one past 16 MiB); 3 when\n"
    "a headless run lost a snapshot or dump it could not write; 4 when the display\n"
    "went away (a name being typed is kept).\n";

// What the command line said, before any of it touches the host. The _given flags are needed where
// a value can't speak for itself: 0 is a good seed, so only seed_given tells it from none. For
// --verify, a list that isn't empty does the same job.
struct Options {
  bool headless = false;
  bool fullscreen = false;
  bool no_mouse = false;
  bool dos = false;
  bool dos_clock = false;
  bool seed_given = false;
  uint32_t seed = 0;
  std::string script;
  bool script_given = false;
  std::string data_dir;
  bool data_dir_given = false;
  std::string record;
  bool record_given = false;
  std::vector<std::string> verify;  // --verify's files
  std::string replay;               // --replay's file
  bool replay_given = false;
  bool help = false;
  double pause_scale = 1.0;  // --test-pause-scale, for the window's tests only
};

constexpr const char HELP_HINT[] = "Try \"quorvane --help\" for the options and the script commands.";

// What went wrong and where to look, not the whole help.
[[noreturn]] void usage_error(const std::string& message) {
  std::fprintf(stderr, "quorvane: %s\n%s\n", message.c_str(), HELP_HINT);
  // Ending the program here lets the parser's lambdas and checks call this without handling a
  // return. The status is the one the help gives for a bad option.
  std::exit(2);
}

// Takes plain decimal digits only and leaves seed untouched when it refuses the text.
bool parse_seed(std::string_view text, uint32_t& seed) {
  // Ten characters is the length of 4294967295. The cap also keeps the number within 9999999999,
  // which 64 bits hold easily, so the conversion below can't overflow and its result needs no
  // check. Leading zeros count towards the ten.
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  uint64_t v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  // 4294967296 also has ten digits, so it passes the length test and is caught only here.
  if (v > UINT32_MAX) return false;
  seed = (uint32_t)v;
  return true;
}

// A share above 0 and up to 1 ("0.25"), or 0 when the text is none.
double parse_share(std::string_view text) {
  // strtod reads up to a terminating zero, which a string_view doesn't promise, hence the copy.
  std::string copy(text);
  char* end = nullptr;
  double share = std::strtod(copy.c_str(), &end);
  // The end test refuses text left over, as in "0.5x", and the comparisons also refuse a NaN.
  // Since 0 is not a share that can be asked for, it can stand for failure.
  return !copy.empty() && *end == '\0' && share > 0 && share <= 1 ? share : 0;
}

// DEPARTURE: the command line and the headless runner are additions (DEPARTURES.md, Today's machines).
Options parse_options(int argc, char** argv) {
  // Options are read left to right, and a single-valued one given twice keeps its last value.
  // Combinations are judged only after the loop, so the order in which options are given doesn't
  // matter to them.
  Options o;
  for (int i = 1; i < argc; i++) {
    std::string_view arg = argv[i];
    // An option's value may follow it or be joined to it with '='.
    std::string_view name = arg, joined;
    // Kept apart from joined because "--seed=" has a value that is empty: it must be refused as
    // such, not take the next argument instead. The split is at the first '=', so "--record=a=b"
    // names the file "a=b".
    bool has_joined = false;
    if (arg.starts_with("--")) {
      if (size_t eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        joined = arg.substr(eq + 1);
        has_joined = true;
      }
    }
    // Moves i past a separate value, so each branch may call it only once. The next argument is
    // taken whatever it looks like, even one starting with "--".
    auto takes_value = [&]() -> std::string_view {
      if (has_joined) return joined;
      if (i + 1 >= argc) usage_error(std::string(name) + " needs a value");
      return argv[++i];
    };
    // Makes "--dos=1" an error, where otherwise the joined part would be silently dropped.
    auto no_value = [&] {
      if (has_joined) usage_error(std::string(name) + " takes no value");
    };

    if (name == "--help") {
      // Only noted here, so the arguments after it are still read: a later --data-dir shows in the
      // help's last line, and a later bad option is still an error. --version, by contrast, ends
      // the program on the spot.
      no_value();
      o.help = true;
    } else if (name == "--version") {
      no_value();
      std::printf("quorvane %s\n%s\n\n%s", qv::VERSION, qv::app::LICENCE_LINE, qv::app::LICENCE_TEXT);
      std::exit(0);
    } else if (name == "--headless") {
      no_value();
      o.headless = true;
    } else if (name == "--fullscreen") {
      no_value();
      o.fullscreen = true;
    } else if (name == "--no-mouse") {
      no_value();
      o.no_mouse = true;
    } else if (name == "--dos") {
      no_value();
      o.dos = true;
    } else if (name == "--dos-clock") {
      no_value();
      o.dos_clock = true;
    } else if (name == "--seed") {
      std::string_view v = takes_value();
      // The view v still points at the text as typed, so the message can quote it exactly.
      if (!parse_seed(v, o.seed))
        usage_error("--seed wants a whole number from 0 to 4294967295, not \"" + std::string(v) + "\"");
      o.seed_given = true;
    } else if (name == "--script") {
      std::string_view v = takes_value();
      if (v.empty()) usage_error("--script needs a file name");
      o.script = std::string(v);
      o.script_given = true;
    } else if (name == "--verify") {
      std::string_view v = takes_value();
      if (v.empty()) usage_error("--verify needs a file name");
      // Files are added, not replaced, so "--verify a b --verify c" checks all three. Only the
      // first name after the option goes through takes_value; the ones after it end at the next
      // argument starting with "--".
      o.verify.push_back(std::string(v));
      // The files after it, up to the next option.
      while (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) o.verify.push_back(argv[++i]);
    } else if (name == "--replay") {
      std::string_view v = takes_value();
      if (v.empty()) usage_error("--replay needs a file name");
      o.replay = std::string(v);
      o.replay_given = true;
    } else if (name == "--record") {
      std::string_view v = takes_value();
      if (v.empty()) usage_error("--record needs a file name");
      o.record = std::string(v);
      o.record_given = true;
    } else if (name == "--data-dir") {
      std::string_view v = takes_value();
      if (v.empty()) usage_error("--data-dir needs a folder");
      o.data_dir = std::string(v);
      o.data_dir_given = true;
    } else if (name == "--test-pause-scale") {
      // Not in --help: the tests of the window and the page that check what
      // is shown, not how long it stays, shorten the game's pauses to this
      // share of their length (see host::pause_scale).
      std::string_view v = takes_value();
      // The 0 that parse_share returns for bad text falls into the refusal below.
      o.pause_scale = parse_share(v);
      if (o.pause_scale <= 0)
        usage_error("--test-pause-scale wants a share above 0 and up to 1, not \"" + std::string(v) + "\"");
    } else {
      usage_error("unknown option \"" + std::string(arg) + "\"");
    }
  }
  // Returning before the combination checks lets someone with a wrong mix of options still get the
  // help.
  if (o.help) return o;
  if (!o.verify.empty() && (o.headless || o.script_given || o.record_given || o.seed_given || o.fullscreen ||
                            o.no_mouse || o.dos || o.dos_clock))
    usage_error("--verify takes only files: a recording fixes its own run");
  // The --verify check above doesn't look at --replay, so the two given together are caught here,
  // by the last test.
  if (o.replay_given && (o.headless || o.script_given || o.record_given || o.seed_given || o.no_mouse || o.dos ||
                         o.dos_clock || !o.verify.empty()))
    usage_error("--replay takes only --fullscreen: a recording fixes its own run");
  if (o.script_given && !o.headless) usage_error("--script works only with --headless");
  if (o.fullscreen && o.headless) usage_error("--fullscreen works only in a window, not with --headless");
  // 1.0 is both the default and the full length, so giving a share of 1 counts as not giving the
  // option at all.
  if (o.pause_scale != 1.0 && o.headless) usage_error("--test-pause-scale works only in a window, not with --headless");
  // A replay keeps the game's own pauses: a recording of shortened ones
  // would play another game.
  if (o.pause_scale != 1.0 && (o.record_given || !o.verify.empty()))
    usage_error("--test-pause-scale cannot be recorded or verified: a replay keeps the game's own pauses");
  return o;
}

}  // namespace

// Settles things in an order later steps rely on: options, then the data folder, then the runs
// that end early (help and --verify), then the host's settings, and last the backend, which
// run_game takes over. A header read while the backend is made may change the host's settings, so
// they must be in place before it.
int main(int argc, char** argv) {
  // DEPARTURE: a file-size limit is a full disk to the save (DEPARTURES.md, Best-times file).
  // DEPARTURE: no reader on standard output costs the echo, not the game (DEPARTURES.md, Today's machines).
  std::signal(SIGXFSZ, SIG_IGN);
  // With both signals ignored, a write past the size limit or into a closed pipe fails with an
  // error the writer can see, instead of killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  qv::app::prepare_runtime();
  Options o = parse_options(argc, argv);
  // --dos keeps QV1.SAV where the DOS game kept it: in the folder it was
  // started from.
  qv::app::DataFolder data = o.data_dir_given ? qv::app::named_data_folder(o.data_dir)
                             : o.dos          ? qv::app::named_data_folder(".")
                                              : qv::app::default_data_folder();
  // Done before the help is printed, because Save_place and Save_file below report the folder
  // chosen here. An explicit --data-dir wins over the current folder that --dos would pick.
  if (!qv::app::use_data_folders(data, qv::app::installed_data_folder()))
    usage_error("--data-dir: the name is too long");
  // The text may hold two messages. default_data_folder puts the second on a line of its own with
  // its own "quorvane: ", so one prefix is enough here.
  if (!data.warning.empty()) std::fprintf(stderr, "quorvane: %s\n", data.warning.c_str());
  if (o.help) {
    std::fputs(USAGE, stdout);
    if (qv::Save_place() == qv::SAVE_HERE)
      std::printf("\nBest times: QV1.SAV in the current folder\n");
    else
      std::printf("\nBest times: %s\n", qv::Save_file());
    std::exit(0);
  }
  // Leaves before the seed and host settings below are made, and the verdict on the recordings
  // becomes the program's exit status.
  if (!o.verify.empty()) std::exit(qv::app::verify_replays(o.verify, qv::app::installed_data_folder()));
  if (o.record_given) {
    // The script's name goes along so the target can be judged against it; an empty one means
    // there is no script. This happens before any backend is made.
    std::string refused = qv::app::record_target_refused(o.record, o.script_given ? o.script : std::string());
    if (!refused.empty()) usage_error(refused);
  }
  // Every run knows its seed from the start, so that a dump or a recording
  // can say it: without --seed, the low 16 bits of the clock's calendar
  // time, as start-up took them on DOS (a headless run too, so runs started
  // in different seconds deal different boards).
  host::seed_given = true;
  // The cast keeps the remainder by 65536: a clock reading of 100000 gives seed 34464. Only --seed
  // can therefore give a seed above 65535, apart from one a script's header sets later.
  host::seed_value = o.seed_given ? o.seed : (uint16_t)std::time(nullptr);
  if (o.no_mouse) host::mouse.present = false;
  host::dos = o.dos;
  // --dos includes the DOS clock, the same rule apply_header follows for a recording's options.
  host::dos_clock = o.dos_clock || o.dos;

  std::unique_ptr<host::Backend> running;
  if (o.replay_given) {
    running = qv::app::watch_replay(o.replay, o.fullscreen, qv::app::installed_data_folder());
  } else if (o.headless) {
    qv::app::RunChoices choices;
    // host::seed_given is true in every run by now, so it can't tell a typed seed from one off the
    // clock. This flag can, and apply_header needs it to know when a header's seed is a real
    // conflict.
    choices.seed_from_command_line = o.seed_given;
    running = qv::app::headless_runner(o.script, o.script_given, choices);
  } else {
    running = qv::app::window_backend(o.fullscreen);
    // Set only for a window: a headless script's header supplies its own scale, and a replay keeps
    // the game's own pauses.
    host::pause_scale = o.pause_scale;
  }
  // Only a window can fail to start here: a bad script has already ended the run.
  if (!running) {
    // The colon is printed only when there is a reason to follow it.
    std::fprintf(stderr, "quorvane: cannot start the window%s%s\n", host::failure_reason.empty() ? "" : ": ",
                 host::failure_reason.c_str());
    return 1;
  }
  // Ownership of the backend passes to run_game. An empty name means no recording, which can't be
  // mistaken for a file since --record refuses an empty one.
  qv::app::run_game(std::move(running), o.record_given ? o.record : std::string());
}
