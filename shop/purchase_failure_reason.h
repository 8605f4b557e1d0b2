/*
 * Names the ways a store purchase can fail and turns each value into the matching text.
 */
#pragma once
// Why the platform store refused or lost a purchase.
#include <array>
#include <string_view>

enum class PurchaseFailureReason {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  Unknown = 7,
};

constexpr std::string_view ToString(PurchaseFailureReason reason) {
  // The order must follow the enum, since the value is used as the index: UserCancelled is 4 and
  // reads names[4].
  constexpr std::array<std::string_view, 8> names = {"PurchasingUnavailable", "ExistingPurchasePending",
                                                     "ProductUnavailable",    "SignatureInvalid",
                                                     "UserCancelled",         "PaymentDeclined",
                                                     "DuplicateTransaction",  "Unknown"};
  // A negative value turns into a huge index here, so the one comparison below catches it as well
  // as a value of 8 or more; both read "Unknown".
  const auto i = static_cast<std::size_t>(reason);
  return i < names.size() ? names[i] : "Unknown";
}
