#pragma once
// A currency counter's label that shows its number at once or counts up to it: a count started
// again, or a number shown at once, ends the count that runs. The count lives as long as its
// label. The top bars' money and diamond counters and the shop's ticket counter count this way.
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "core/currency.h"
#include "engine/tween.h"
#include "engine/ui/text.h"

class CountingText {
 public:
  // Money: counted from `from` to `to` over `seconds` when asked and the two differ by more than
  // 0.1, else written at once by `writeNow`.
  template <typename WriteNow>
  void ShowMoney(engine::Text* label, double from, double to, bool tween, float seconds, WriteNow&& writeNow) {
    if (label && tween && std::abs(to - from) > 0.1) {
      Count(*label, from, to, seconds, [](double v) { return Currency::KiloFormat(v); });
      return;
    }
    Stop();
    std::forward<WriteNow>(writeNow)();
  }
  // A whole number: counted from the number the label shows (0 when it shows none) when asked and
  // it differs, else written at once.
  void ShowWhole(engine::Text* label, int to, bool tween, float seconds) {
    if (!label) return;
    const int shown = Shown(*label);
    if (tween && shown != to) {
      Count(*label, shown, to, seconds, [](double v) { return std::to_string(std::lround(v)); });
      return;
    }
    Stop();
    label->SetText(std::to_string(to));
  }
  // Ends the running count where it is.
  void Stop() {
    if (!count_) return;
    if (count_->IsActive()) count_->Kill();
    count_.reset();
  }
  bool Counting() const { return count_ && count_->IsActive(); }

 private:
  static int Shown(const engine::Text& label) {
    int value = 0;
    const char* begin = label.text.data();
    const char* end = begin + label.text.size();
    const auto [ptr, error] = std::from_chars(begin, end, value);
    return error == std::errc() && ptr == end ? value : 0;
  }
  void Count(engine::Text& label, double from, double to, float seconds, std::function<std::string(double)> format) {
    Stop();
    engine::Ref<engine::Text> ref(&label);
    count_ = engine::Tweens::Counter(from, to, seconds, [ref, format = std::move(format)](double v) {
      if (engine::Text* text = ref.Get()) text->SetText(format(v));
    });
    count_->SetTarget(&label.gameObject()).SetLink(&label);
  }

  engine::TweenPtr count_;
};
