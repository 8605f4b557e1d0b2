#pragma once
// Which form of an offer popup opens: the main popup, the short notice, or the store directly.
enum class ShowSubscriptionBannerState { MainPopup = 0, IntroPopup = 1, AppStoreDirect = 2 };
