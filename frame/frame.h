// The program frame: start-up, opening menu, farewell.
#pragma once

namespace qv {

int main(void);  // Game_init, Opening_menu, Quit_game
void Game_init(void);
void Opening_menu(void);
int Quit_game(void);

}  // namespace qv
