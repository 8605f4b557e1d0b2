/*
 * Keeps the unsent feedback mails as one JSON array on disk, with no copy in memory: Load, Add and
 * Remove each read the file anew through Read, and the last two write the whole list back through
 * Replace and Store. The `damaged` flag that Read sets must reach Replace, because it makes the
 * old file be kept aside before it is overwritten.
 */
#include "services/feedback_outbox.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/file_helper.h"
#include "engine/files.h"
#include "engine/json_fields.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace {

std::string Path() { return FileHelper::GetWritablePath(FeedbackOutbox::kFileName); }

bool Store(const std::vector<FeedbackOutbox::Mail>& mails) {
  nlohmann::json doc = nlohmann::json::array();
  for (const auto& m : mails)
    doc.push_back({{"id", m.id}, {"to", m.to}, {"subject", m.subject}, {"body", m.body}});
  return FileHelper::SaveFile(doc.dump(1), Path(), true).has_value();
}

}  // namespace

namespace {

// The mails of the outbox, and whether the file held entries that had to be skipped.
std::vector<FeedbackOutbox::Mail> Read(bool& damaged) {
  std::vector<FeedbackOutbox::Mail> mails;
  damaged = false;
  const auto text = engine::files::ReadFile(Path());
  if (!text) return mails;
  const nlohmann::json doc = engine::ParseJson(*text);
  if (!doc.is_array()) {
    engine::Log::Warning("[FeedbackOutbox] The outbox is unreadable; kept aside as {}", engine::files::KeepAside(Path()));
    return mails;
  }
  for (std::size_t i = 0; i < doc.size(); ++i) {
    FeedbackOutbox::Mail m;
    engine::JsonFields f(doc[i]);
    f.Integer("id", m.id, 1, FeedbackOutbox::kMaxId).Text("to", m.to).Text("subject", m.subject).Text("body", m.body);
    // An id of 0 is the struct's default, so an entry that left it untouched is skipped like one
    // with a bad field; the other mails are still read.
    if (!f.ok() || !f.adjusted().empty() || m.id == 0) {
      engine::Log::Warning("[FeedbackOutbox] Mail {} of the outbox skipped ({})", i,
                           f.ok() ? "its id is not a number from 1 to " + std::to_string(FeedbackOutbox::kMaxId) : f.error());
      damaged = true;
      continue;
    }
    mails.push_back(std::move(m));
  }
  return mails;
}

// Writes the outbox over a file that was read whole; one with skipped mails is kept aside first.
bool Replace(const std::vector<FeedbackOutbox::Mail>& mails, bool damaged) {
  if (damaged) engine::Log::Warning("[FeedbackOutbox] Kept the damaged outbox as {}", engine::files::KeepAside(Path()));
  return Store(mails);
}

}  // namespace

std::vector<FeedbackOutbox::Mail> FeedbackOutbox::Load() {
  bool damaged = false;
  return Read(damaged);
}

std::int64_t FeedbackOutbox::Add(Mail mail) {
  bool damaged = false;
  auto mails = Read(damaged);
  std::int64_t last = 0;
  for (const auto& m : mails) last = std::max(last, m.id);
  // Ids 3 and 7 give 8: a gap is not refilled while higher ids remain. The sum cannot overflow, as
  // Read accepts ids only up to kMaxId.
  mail.id = last + 1;
  // At the top of the range, the lowest id no mail holds.
  for (std::int64_t id = 1; mail.id > kMaxId; ++id)
    if (std::none_of(mails.begin(), mails.end(), [id](const Mail& m) { return m.id == id; })) mail.id = id;
  mails.push_back(mail);
  return Replace(mails, damaged) ? mail.id : 0;
}

void FeedbackOutbox::Remove(std::int64_t id) {
  bool damaged = false;
  auto mails = Read(damaged);
  // With no mail of this id nothing is written, so a damaged file stays where it is until a real
  // change.
  if (std::erase_if(mails, [id](const Mail& m) { return m.id == id; }) != 0) Replace(mails, damaged);
}
