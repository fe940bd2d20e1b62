// Start-up: console, graphics, screen-save buffer, splash, palette, mouse,
// random generator, buttons, best times.
#include <cstdio>
#include <cstdlib>

#include "PCX_SCRN/pcx_scrn.h"
#include "frame/frame.h"
#include "frame/menu_keys.h"
#include "platform/host/services.h"
#include "scores/hi_score.h"
#include "scores/save_place.h"
#include "toolkit/buttons.h"
#include "toolkit/clock.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"
#include "toolkit/screenstore.h"

namespace qv {

char Installed_data_folder[4096] = "";

// A picture of the player's own in the data folder comes first, then the
// game's own where it was installed. 1 when one was shown.
// DEPARTURE: the splash is looked for in two folders (DEPARTURES.md, Where the files are).
static uint16_t Show_splash(void) {
  char path[4200];
  if (Save_place() == SAVE_IN_FOLDER)
    std::snprintf(path, sizeof path, "%s/TARVELIN.PCX", Save_folder());
  else
    std::snprintf(path, sizeof path, "TARVELIN.PCX");
  if (Draw_a_pcx_screen(path) == 1) return 1;
  if (Installed_data_folder[0] == '\0') return 0;
  std::snprintf(path, sizeof path, "%s/TARVELIN.PCX", Installed_data_folder);
  return Draw_a_pcx_screen(path);
}

// A start-up failure: the line where DOS showed it, then out.
[[noreturn]] static void Start_failure(const char* message) {
  printf("%s", message);
  fail_exit(message);
}

void Game_init(void) {
  int gdriver, gmode, i;

  textmode(TEXT_C80);
  textbackground(BLUE);
  textcolor(WHITE);

  // Both registrations are always attempted.
  int driver_ok = registerbgidriver(Display_driver);
  int font_ok = registerbgifont(Triplex_font);
  if (driver_ok < 0 || font_ok < 0) Start_failure("Graphics problem...");

  gdriver = DRIVER_VGA;
  gmode = MODE_640X350;
  initgraph(&gdriver, &gmode, "");
  if (gdriver != DRIVER_VGA) {
    gdriver = DRIVER_EGA;
    gmode = MODE_640X350;
    initgraph(&gdriver, &gmode, "");
  }
  if (graphresult() != KIT_OK) Start_failure("Graphics problem... no 640 x 350 graphics mode");

  Screenstore = (unsigned char*)std::malloc(SCREENSTORE_SIZE);
  if (Screenstore == nullptr) Start_failure("Not enough memory to start Quorvane");

  // The splash shows blue on black; afterwards index 0 is the blue
  // background, 1 black and 8 dark blue for the rest of the run. The screen
  // is not cleared: the picture stays faintly, dark blue, behind the first
  // menu (DEPARTURES.md, Kept from the DOS program).
  setbkcolor(0);
  setpalette(8, 1);
  // DEPARTURE: a key or a click ends the splash's pause (DEPARTURES.md, Splash pause).
  if (Show_splash() == 1) {
    if (host::dos)
      delay(3000);
    else
      delay_or_input(3000);
  }
  setbkcolor(1);
  setpalette(1, 0);
  setpalette(8, 8);

  m_inregs.x.ax = 0;
  int86(0x33, &m_inregs, &m_outregs);
  if (m_outregs.x.bx == 0) Start_failure("I can't find your mouse - did you run your mouse driver?");

  // The low 16 bits of the calendar time seed the generator, unless the
  // command line chose the seed (or took it from the clock itself).
  if (!host::seed_given) {
    host::seed_value = (uint16_t)time(nullptr);
    host::seed_given = true;
  }
  srand(host::seed_value);
  for (i = 0; i < 100; i++) rand();
  // DEPARTURE: a replay may begin at the menu, with the generator and the clock as they were (DEPARTURES.md, Replays).
  for (uint64_t drawn = 100; drawn < host::resume_draws; drawn++) rand();
  if (host::resume_clock_second >= 0) Current_time = (int16_t)host::resume_clock_second;
  if (host::resume_menu_focus >= 0) Menu_focus_resume((int16_t)host::resume_menu_focus);

  Button_data();

  if (Load() != 0) Default_scores();
}

}  // namespace qv
