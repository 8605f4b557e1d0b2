#pragma once
// One cell of the money-pack list: icon, label, name, price and amount, and its buy button.
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class HardCurrencyItem : public engine::Component {
 public:
  // Set with the layout.
  engine::Ref<engine::Image> m_ProductIcon, m_ProductLabel;
  engine::Ref<engine::Text> m_ProductName, m_ProductPrice, m_ProductAmount;
  engine::Ref<engine::Button> m_Button;

  void Set(const std::string& productID, const std::string& name, const std::string& iconName, const std::string& price,
           double amount, const std::string& label, std::function<void()> call);
  const std::string& ProductID() const { return m_ProductID; }

 private:
  std::string m_ProductID;
};
