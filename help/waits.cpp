// The two waits that end the instruction pages' screens.
#include "help/pages.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"

namespace qv {

static void Discard_keys(void) {
  while (kbhit()) getch();
}

// The keyboard is tested first on every pass; the key is left unread.
static void Key_or_button(void) {
  while (!kbhit() && m_keyprs(0) == 0) {
  }
}

void Click_wait(void) {
  Discard_keys();
  Key_or_button();
}

// The click that closed the previous screen may still be held: it must not
// close this one too.
void Release_click_wait(void) {
  Discard_keys();
  while (m_keyprs(0) != 0) {
  }
  Click_wait();
}

}  // namespace qv
