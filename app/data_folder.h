// Where this user's data lives: the best times (and a splash picture of the
// player's own) in $XDG_DATA_HOME/quorvane, ~/.local/share/quorvane when
// that is not set, or the folder --data-dir names; the game's own splash
// picture where the game was installed.
#pragma once
#include <string>

namespace qv::app {

struct DataFolder {
  std::string path;     // as the program opens it
  std::string shown;    // as the player reads it: ~ for the home folder
  std::string warning;  // what start-up says on standard error, if anything
  bool saves = true;    // false: the times are read, nothing is written
};

// The folder by the desktop's rule, from the environment. An unusable
// $XDG_DATA_HOME (relative, or too long) counts as unset, with a warning;
// a folder in a home that belongs to another user (the super-user with a
// player's HOME) is read but never written.
DataFolder default_data_folder();
// A folder given on the command line: "." is the current folder.
DataFolder named_data_folder(const std::string& folder);

// The installed data beside the running program (QV_DATA_FROM_BIN from
// its folder), or "" when the program does not run from an install.
std::string installed_data_folder();

// A new empty folder of its own for a run that must leave the player's
// data alone (a watched or verified replay): "$TMPDIR/quorvane-KIND-XXXXXX",
// or "" (errno set) when none can be made.
std::string make_scratch_folder(const std::string& kind);

// Hands both to the game before it starts; false when the folder's name is
// too long to use (only a --data-dir can be).
bool use_data_folders(const DataFolder& data, const std::string& installed);

}  // namespace qv::app
