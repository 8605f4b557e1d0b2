#pragma once
// One store purchase: the product id, the store's receipt as received, and the IAPItem name.
#include <string>
#include <utility>

class Purchasing {
 public:
  Purchasing() = default;
  Purchasing(std::string productID, std::string packID, std::string receipt)
      : ProductID(std::move(productID)), Receipt(std::move(receipt)), PackID(std::move(packID)) {}

  std::string ProductID;
  std::string Receipt;
  std::string PackID;
};
