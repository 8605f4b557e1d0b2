#pragma once
// The dress-up room's level-up popup. The room fills it through the hub's opener; its content
// comes with the dress-up popups.
#include "ui/popup_menu.h"

class SubmainLevelupPopup : public PopupMenu {};
