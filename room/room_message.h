#pragma once
// A message to the training room, "group.event[.more]", split once so that a sender raising the
// same one over and over reads its text only the first time.
#include <optional>
#include <string_view>

struct RoomMessage {
  std::string_view group, event;  // views into the text it was read from
  bool training = false;          // the training pass's group
  bool trainingFinished = false;  // the pass's end: a payout

  // Nothing without a dot: such a message goes nowhere.
  static std::optional<RoomMessage> Read(std::string_view text) {
    const auto dot = text.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    RoomMessage m;
    m.group = text.substr(0, dot);
    const std::string_view rest = text.substr(dot + 1);
    m.event = rest.substr(0, rest.find('.'));
    m.training = m.group == "Trainning";
    m.trainingFinished = m.training && m.event == "Finished";
    return m;
  }
};
