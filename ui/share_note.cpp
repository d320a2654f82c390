/*
 * Polls each frame for pictures that could not be handed to an application, logs every one and
 * shows a timed message for it. Report is static and reaches the note through instance, so it
 * still logs while the note's object is inactive.
 */
#include "ui/share_note.h"

#include "engine/log/log.h"
#include "engine/platform/share_sheet.h"
#include "engine/time/scheduler.h"

engine::Handle<ShareNote> ShareNote::instance;

void ShareNote::Awake() {
  if (!instance) instance = this;
  if (note) note->SetActive(false);
}

void ShareNote::OnDisable() {
  if (note) note->SetActive(false);
}

void ShareNote::Update() {
  for (const std::string& path : engine::platform::TakeFailedShares()) Report(path);
}

std::string ShareNote::Text(const std::string& path) {
  return "No app to share with. The picture is saved as " + path;
}

void ShareNote::Report(const std::string& path) {
  engine::log::Info("Share: " + Text(path));
  if (ShareNote* n = instance.Get(); n && n->gameObject()->activeInHierarchy()) n->Show(path);
}

void ShareNote::Show(const std::string& path) {
  if (message) message->text = Text(path);
  if (note) note->SetActive(true);
  // Each timer keeps its own number. If message 2 appears while message 1 is up, timer 1 finds
  // shown_ at 2 and hides nothing.
  const int id = ++shown_;
  engine::TaskUtil::Delay(
      this,
      [this, id] {
        if (id == shown_ && note) note->SetActive(false);
      },
      kShowSeconds);
}

ZEN_REGISTER(ShareNote, engine::Component) {
  type.Field("note", &ShareNote::note);
  type.Field("message", &ShareNote::message);
}
