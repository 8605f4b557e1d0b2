// The feedback mail's "feedback-outbox.json": any file reads (a broken mail skipped), a new mail
// gets an id no other mail holds and is kept with every mail that read, and removing it leaves
// the others as they were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files.h"
#include "services/feedback_outbox.h"
#include "fuzz_support.h"

namespace {
bool Same(const FeedbackOutbox::Mail& a, const FeedbackOutbox::Mail& b) {
  return a.id == b.id && a.to == b.to && a.subject == b.subject && a.body == b.body;
}
bool SameList(const std::vector<FeedbackOutbox::Mail>& a, const std::vector<FeedbackOutbox::Mail>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), Same);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = fuzz::ScratchFolder("outbox");
  engine::Engine& engine = fuzz::SharedEngine(dir);
  fuzz::ScratchFolder("outbox");  // emptied for this input
  const std::string path = engine::files::Join(engine.application().persistentDataPath, FeedbackOutbox::kFileName);
  engine::files::WriteFileAtomic(path, std::string(reinterpret_cast<const char*>(data), size));

  const auto read = FeedbackOutbox::Load();
  for (const auto& m : read) fuzz::Check(m.id >= 1 && m.id <= FeedbackOutbox::kMaxId, "ids are in their range");
  const std::int64_t id = FeedbackOutbox::Add({0, "dev@example.test", "Feedback", "a new mail"});
  fuzz::Check(id >= 1 && id <= FeedbackOutbox::kMaxId, "a new mail gets an id in the range");
  fuzz::Check(std::none_of(read.begin(), read.end(), [id](const auto& m) { return m.id == id; }),
              "a new mail's id is no other mail's");
  auto after = FeedbackOutbox::Load();
  fuzz::Check(!after.empty() && after.back().id == id && after.back().body == "a new mail", "the new mail is kept");
  after.pop_back();
  fuzz::Check(SameList(after, read), "every mail that read is kept");
  FeedbackOutbox::Remove(id);
  fuzz::Check(SameList(FeedbackOutbox::Load(), read), "removing the new mail leaves the others");
  return 0;
}
