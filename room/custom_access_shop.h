#pragma once
// The top bar's plus buttons beside the diamonds and the money: they open the shop.
#include "engine/game_object.h"

class CustomAccessShop : public engine::Component {
 public:
  void ShopClickedCoin();
  void ShopClickedMoney();
};
