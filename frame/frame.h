// The program frame: start-up, opening menu, farewell.
#pragma once

namespace qv {

int main(void);  // Game_init, Opening_menu, Quit_game
void Game_init(void);
void Opening_menu(void);
int Quit_game(void);

// Where the game was installed with its data (its splash picture), set at
// start-up; empty when it runs from where it was built.
extern char Installed_data_folder[4096];

}  // namespace qv
