#pragma once
// The kind of a shop catalogue item.
enum class ShopPopupItemType { COIN_PACK = 0, TIME_RUSH = 1, GYM_BAG = 2, OFFER_PACK = 3, AD_FREE_PACK = 4 };
