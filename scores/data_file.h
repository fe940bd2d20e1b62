// Writing the files of the data folder (QV1.SAV, and anything kept beside
// it): one game at a time, and so that no failure, kill or other user's save
// costs what was there or changes who may use it.
#pragma once
#include <cstdint>

namespace qv {

// How long a save waits for another game's (5 s: a game stopped in the
// middle of its save), and one made while the program is being closed (1
// s: it can no longer keep a window answering).
extern int Turn_wait_ms, Turn_wait_closing_ms;

// A game's turn at the data folder: the folder opened, and QV1.SAV opened
// for writing and locked, or while someone's read lock keeps it from that
// lock, the turn file (turn_file.h) locked instead. Only a user who may
// write QV1.SAV can hold a turn.
struct Save_turn {
  int dir;              // the data folder; -1 when it could not be opened
  int table;            // QV1.SAV, the turn held; -1 when there is no turn to take
  int turn_file;        // the locked turn file, or -1
  bool turn_file_made;  // by this game, during this turn
  bool no_file_yet;     // none at the name: this turn may make one, never replace one made since
};

// Opens the data folder (made on the first save) and waits up to wait_ms
// for the other games' saves, keeping the window answering unless closing.
// 0 when this game may write: the turn is held, or there are no turns to
// take (no file yet, a file system without locks, a link or pipe planted at
// the name, a reader's lock where no turn file can be used); 1 when it may
// not: saving is refused in this run, the folder or file is read-only or
// cannot be made, or the turn did not come in time. Either way
// End_save_turn closes what was opened.
int16_t Take_save_turn(Save_turn* turn, int wait_ms, bool closing);
void End_save_turn(Save_turn* turn);

// What a file of the data folder is, for telling its leftovers apart.
struct Data_file {
  const char* name;           // "QV1.SAV"
  const unsigned char* head;  // how every whole file of its kind begins
  int head_size;
  int max_size;  // no file of its kind is longer
};

// Writes `size` bytes as `kind`'s file in `dir`, during a turn. A file
// that is not there yet, or that this user may replace as it is (owner,
// group, mode, ACL and extended attributes carried over), is written beside
// it, flushed and renamed over it; any other (another user's, a second
// link, a folder that keeps others from replacing it) is written in place,
// its old bytes kept beside it until the new ones are on the disk. 0 when
// the file is whole on the disk, 1 when it is as it was, WRITE_RACED when
// there was no file and another game's first save made one meanwhile (this
// one then takes a turn at that file and writes again). With `make_only`
// (a turn that found no file to lock), a file at the name is always such a
// race: another game may hold a turn at it by now.
constexpr int16_t WRITE_RACED = 3;
int16_t Write_safely(int dir, const Data_file& kind, const unsigned char* bytes, int size, bool make_only = false);

// Up to `size` bytes from the start of an open file, stopping only at its
// end or an error: how many.
int Read_from_start(int fd, unsigned char* buf, int size);

// The old bytes an in-place write kept, from the newest copy a killed one
// left that begins as `kind` does: how many were read into `buf` (at most
// kind.max_size), or -1 when there is none.
int Read_kept_copy(int dir, const Data_file& kind, unsigned char* buf);

// During a held turn, before the write: removes what writes of `kind` that
// were killed left behind, and nothing else (see leftovers.cpp); the old
// bytes an in-place write kept only when the file is whole again. Whether
// the file system keeps modes is MODES_UNKNOWN (then tried, if a leftover
// needs it), MODES_KEPT or MODES_LOST.
constexpr int MODES_UNKNOWN = -1, MODES_LOST = 0, MODES_KEPT = 1;
void Remove_leftovers(int dir, const Data_file& kind, bool file_whole, int modes = MODES_UNKNOWN);

// The folder `sub` of the data folder `dir`, opened (a descriptor, or -1):
// made when it is not there with the data folder's own mode and group (and
// owner, when the super-user makes it), so it is shared as the data folder
// is (private in a private one). One that
// older games made private in a shared data folder is made so too, where
// it is plainly this user's and holds nothing of anyone else's.
int Open_kept_folder(int dir, const char* sub);

// A turn at the data folder taken (always to be ended by End_save_turn)
// and its folder `sub` (made as Open_kept_folder makes it) opened for a
// write: the folder's descriptor, or -1 when there was no turn or the
// folder cannot be written. Only while turn->table is held may what killed
// writes left there be cleared: another game's write is kept off then.
int Take_kept_folder(Save_turn* turn, const char* sub);

// Writes `size` bytes as `kind`'s file in the folder `sub` of the data
// folder (made as Open_kept_folder makes it), as a save
// writes QV1.SAV: during a turn of its own, after clearing what killed
// writes of that kind left there. For the files kept beside the best times;
// 0 when the file is whole on the disk.
int16_t Write_data_file(const char* sub, const Data_file& kind, const unsigned char* bytes, int size);

// Whether the folder's file system keeps a file's mode (exFAT and FAT show
// every file with the same one): tried on a file made and removed at once.
bool Modes_kept(int dir, const char* name);

}  // namespace qv
