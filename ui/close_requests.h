// Close requests that do not come through the window: SIGTERM and SIGHUP (the session or a
// process manager ending the program) and the session manager's request to save before logout.
// Each runs the same unload as the close box.
#pragma once

namespace tsuzurion {

class Form;

void InstallCloseRequests(Form& main_window);

}  // namespace tsuzurion
