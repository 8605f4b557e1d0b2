#pragma once
// A popup of the equipment offers with no behaviour of its own.
#include "ui/popup_menu.h"

class EquipmentOfferCoin : public PopupMenu {};
