// The browser build plays on the page's canvas.
#include "app/window_backend.h"
#include "platform/web/web_backend.h"
#include "scores/hi_score.h"

namespace qv::app {

std::unique_ptr<host::Backend> window_backend(bool /*fullscreen: the page has its own button*/) {
  return web::make_backend(SAVE_FILE_NAME);
}

}  // namespace qv::app
