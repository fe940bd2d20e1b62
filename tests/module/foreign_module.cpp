// A module with the window module's entry points from another build of the
// game: the program must refuse it.
extern "C" {
extern const char qv_window_module_build[];
const char qv_window_module_build[] = "quorvane 0.9 window module, backend interface 0";
void* qv_window_module_backend(int /*fullscreen*/) { return nullptr; }
}
