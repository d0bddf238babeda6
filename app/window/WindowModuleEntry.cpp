// The window module's entry point (see app/WindowModule.h).

#include "app/WindowModule.h"
#include "app/window/WindowedRunner.h"

extern "C" int pl_window_module_run(const app::WindowedOptions* options, std::ostream* out, std::ostream* errors) {
    return app::ToInt(app::RunWindowed(*options, *out, *errors));
}
