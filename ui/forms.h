// The windows of the program and their registry: a window is listed from its first use until it is
// unloaded; unloading runs its close handler once, then destroys it. Also the unloading of several
// windows (UnloadFormsExcept's) and EndProcess, the one way the process ends (replaceable, so
// tests can watch it end).
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tsuzurion {

// A loaded window. Constructing one lists it; destroying it takes it off the list.
class Form {
 public:
  Form();
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  virtual std::u16string FormName() const = 0;
  virtual QWidget& Widget() = 0;
  // Close handler, run once when the window is unloaded. None by default.
  virtual void Form_QueryUnload() {}
};

// The loaded windows, in the order they were loaded.
std::vector<Form*> LoadedForms();
Form* FindLoadedForm(const std::u16string& name);

// Runs the close handler, then hides the window and deletes it once the event loop is back.
// A window that is already closing is left to finish its own close: the request is absorbed.
// After the process has ended nothing runs any more.
void UnloadForm(Form& form);

// Destroys every listed window without running any close handler (the end of main, tests).
void DestroyAllForms();

// Ends the process at once: from here on no close handler runs and nothing is written. The
// default hides every window and leaves all event loops, so that main returns normally and the
// clipboard can be handed to a clipboard manager when the application object goes.
void EndProcess();
bool ProcessEnded();
// Replaces what EndProcess does (empty: the default) and starts a fresh run for tests.
void SetEndProcessHook(std::function<void()> hook);

// Unloads, in load order, each listed window for which `unload` holds. A window that a close
// handler has unloaded meanwhile is passed over, and once the process has ended nothing more is
// unloaded.
void UnloadFormsWhere(const std::function<bool(const Form&)>& unload);

}  // namespace tsuzurion
