/*
 * Keeps one process-wide list of open windows, maintained by the Form constructor and destructor,
 * and closes windows through it. UnloadForm marks the entry, runs the close handler, then drops
 * the entry before the widget is deleted. A handler may itself unload windows or end the process,
 * so the ended flag is read again after it.
 */
#include "ui/forms.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <cstdint>

namespace tsuzurion {
namespace {

struct Entry {
  Form* form;
  uint64_t serial;  // tells a window apart from a later one at the same address
  bool closing;
};

struct Registry {
  std::vector<Entry> entries;
  uint64_t next_serial = 1;
  bool ended = false;
  std::function<void()> end_hook;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The pointer goes stale once an entry is added or removed, so it must not be used after a close
// handler has run.
Entry* Find(const Form* form) {
  auto& entries = TheRegistry().entries;
  auto it =
      std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.form == form; });
  return it == entries.end() ? nullptr : &*it;
}

bool IsListed(const Form* form, uint64_t serial) {
  const Entry* entry = Find(form);
  return entry != nullptr && entry->serial == serial;
}

void Unlist(const Form* form) {
  auto& entries = TheRegistry().entries;
  std::erase_if(entries, [&](const Entry& e) { return e.form == form; });
}

void DefaultEnd() {
  for (Form* form : LoadedForms())
    form->Widget().hide();
  QCoreApplication::exit(0);
}

}  // namespace

Form::Form() {
  Registry& registry = TheRegistry();
  registry.entries.push_back({this, registry.next_serial++, false});
}

Form::~Form() {
  Unlist(this);
}

std::vector<Form*> LoadedForms() {
  std::vector<Form*> forms;
  for (const Entry& e : TheRegistry().entries)
    forms.push_back(e.form);
  return forms;
}

Form* FindLoadedForm(const std::u16string& name) {
  for (const Entry& e : TheRegistry().entries) {
    if (e.form->FormName() == name)
      return e.form;
  }
  return nullptr;
}

void UnloadForm(Form& form) {
  if (ProcessEnded())
    return;
  Entry* entry = Find(&form);
  if (entry == nullptr || entry->closing)
    return;
  // Set before the handler runs, so a handler that unloads its own window again returns at the
  // check above instead of recursing.
  entry->closing = true;
  form.Form_QueryUnload();
  if (ProcessEnded())
    return;  // the windows go with the process
  // Off the list first: the widget lives until the event loop deletes it, and FindLoadedForm must
  // not return it meanwhile.
  Unlist(&form);
  QWidget& widget = form.Widget();
  widget.hide();
  widget.deleteLater();
}

void DestroyAllForms() {
  while (!TheRegistry().entries.empty()) {
    Form* form = TheRegistry().entries.back().form;
    Unlist(form);
    delete &form->Widget();
  }
}

void EndProcess() {
  Registry& registry = TheRegistry();
  if (registry.ended)
    return;
  // Set before the hook runs, so that a nested call returns at once.
  registry.ended = true;
  if (registry.end_hook)
    registry.end_hook();
  else
    DefaultEnd();
}

bool ProcessEnded() {
  return TheRegistry().ended;
}

void SetEndProcessHook(std::function<void()> hook) {
  Registry& registry = TheRegistry();
  registry.end_hook = std::move(hook);
  registry.ended = false;
}

void UnloadFormsWhere(const std::function<bool(const Form&)>& unload) {
  // A copy, because UnloadForm erases from the real list during the walk.
  std::vector<Entry> snapshot = TheRegistry().entries;
  for (const Entry& e : snapshot) {
    if (ProcessEnded())
      return;
    // A close handler may have unloaded windows further down the list already.
    if (!IsListed(e.form, e.serial))
      continue;
    if (unload(*e.form))
      UnloadForm(*e.form);
  }
}

}  // namespace tsuzurion
