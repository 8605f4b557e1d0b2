#include "services/feedback_outbox.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/file_helper.h"
#include "engine/files.h"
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

std::vector<FeedbackOutbox::Mail> FeedbackOutbox::Load() {
  std::vector<Mail> mails;
  const auto text = engine::files::ReadFile(Path());
  if (!text) return mails;
  const nlohmann::json doc = engine::ParseJson(*text);
  if (!doc.is_array()) {
    engine::Log::Warning("[FeedbackOutbox] The outbox is unreadable; kept aside as {}", engine::files::KeepAside(Path()));
    return mails;
  }
  for (const auto& item : doc) {
    if (!item.is_object()) continue;
    Mail m;
    m.id = item.value("id", std::int64_t{0});
    m.to = item.value("to", "");
    m.subject = item.value("subject", "");
    m.body = item.value("body", "");
    mails.push_back(std::move(m));
  }
  return mails;
}

std::int64_t FeedbackOutbox::Add(Mail mail) {
  auto mails = Load();
  std::int64_t last = 0;
  for (const auto& m : mails) last = std::max(last, m.id);
  mail.id = last + 1;
  mails.push_back(mail);
  return Store(mails) ? mail.id : 0;
}

void FeedbackOutbox::Remove(std::int64_t id) {
  auto mails = Load();
  if (std::erase_if(mails, [id](const Mail& m) { return m.id == id; }) != 0) Store(mails);
}
