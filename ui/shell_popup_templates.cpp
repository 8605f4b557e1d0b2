/*
 * Registers builder functions for popups that are put together in code, each under a path. A
 * builder stretches the root it is given, adds the popup's component, creates labels and buttons
 * below it and stores in the component's fields the parts that the popup has to reach later. The
 * purchase notices share one builder, Notice, driven by a table, while the other popups have
 * builders of their own.
 */
#include "ui/shell_popup_templates.h"

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "shop/purchase_confirm_popup.h"
#include "ui/claimed_popup_menu.h"
#include "ui/confirm_popup_menu.h"
#include "ui/error_popup_menu.h"
#include "ui/info_popup_menu.h"
#include "ui/internet_popup_menu.h"
#include "ui/presentation_event_popup_menu.h"
#include "ui/rewarded_popup_menu.h"
#include "ui/text_timer_popup_menu.h"

namespace shell_popups {

namespace {

using engine::GameObject;

// An empty `text` leaves the label unset; it is used for parts such as "Info" or "Value", whose
// content is not known when the template is built.
engine::Text* Label(GameObject& parent, const char* name, const std::string& text = {}) {
  auto* label = GameObject::Create(name, &parent)->AddComponent<engine::Text>();
  engine::RectOf(label->gameObject());
  if (!text.empty()) label->SetText(text);
  return label;
}

// A button with a caption that runs `press` on the popup, while the popup exists.
template <typename P>
void Button(GameObject& root, P* popup, const char* name, const char* caption, void (*press)(P&)) {
  GameObject* go = GameObject::Create(name, &root);
  engine::RectOf(*go);
  engine::Ref<P> ref(popup);
  // `press` is a plain function pointer, so a caller's lambda cannot capture anything; the popup
  // it acts on arrives as its argument.
  go->AddComponent<engine::Button>()->onClick.Add([ref, press] {
    if (P* p = ref.Get()) press(*p);
  });
  Label(*go, "Text", caption);
}

GameObject& Frame(GameObject& root) {
  engine::RectOf(root).Stretch();
  return root;
}

// A notice: its line of text and an OK; the store's special notices also carry a special part,
// the gold membership's an icon for each thing it includes.
void Notice(GameObject& root, const char* title, bool special, bool gold = false) {
  // `gold` decides only which component is added. Both kinds are then handled through the base
  // pointer, so the title, info line and OK button are built in the same way.
  PurchaseConfirmPopup* notice = gold ? Frame(root).AddComponent<PurchaseConfirmPopupGoldMembership>()
                                      : Frame(root).AddComponent<PurchaseConfirmPopup>();
  if (title) Label(root, "Title", title);
  notice->m_Info = Label(root, "Info");
  if (special) {
    notice->specialObj = GameObject::Create("Special", &root);
    Label(*notice->specialObj, "Text", "GIANT PACK!");
    // Built hidden, like the gold icons below; the component's fields keep hold of them so that
    // they can be switched on later.
    notice->specialObj->SetActive(false);
  }
  // The cast gives nullptr for a plain notice, which therefore gets no icons.
  if (auto* membership = dynamic_cast<PurchaseConfirmPopupGoldMembership*>(notice)) {
    // Each pair joins the address of a member with an object name, so assigning through `slot`
    // fills the membership's own field.
    for (auto [slot, name] : {std::pair{&membership->diamondIcon, "DiamondIcon"}, std::pair{&membership->moneyIcon, "MoneyIcon"},
                              std::pair{&membership->noAdsIcon, "NoAdsIcon"}, std::pair{&membership->catIcon, "CatIcon"},
                              std::pair{&membership->doubleIncomeIcon, "DoubleIncomeIcon"}}) {
      *slot = GameObject::Create(name, &root);
      (*slot)->SetActive(false);
    }
  }
  // The type is spelled out because a lambda is not converted to a function pointer during
  // template deduction. Naming the base class also lets `notice` convert to it.
  Button<ConfirmPopupMenu>(root, notice, "OK", "OK", [](ConfirmPopupMenu& p) { p.OnOK(); });
}

}  // namespace

void RegisterTemplates(engine::Engine& engine) {
  auto& resources = engine.resources();
  resources.RegisterTemplate("Prefabs/Popup/PurchasedPopup", [](GameObject& root) { Notice(root, nullptr, false); });
  const struct {
    const char* name;
    const char* title;
    bool special;
  } notices[] = {
      {"PurchasedPopup_money", "Purchase Successful!", true},
      {"PurchasedPopup_noads", "Ads Removed!", false},
      {"PurchasedPopup_vipticket", "VIP Ticket Activated!", false},
      {"PurchasedPopup_GiantCoinPack", "Purchase Successful!", true},
      {"PurchasedPopup_GoldMembership", "Gold Membership Activated!", false},
  };
  // Each builder captures its row by copy, since the `notices` array is local and gone once this
  // function returns. The pointers in the copy stay valid because they point to string literals.
  for (const auto& n : notices)
    resources.RegisterTemplate(std::string("Prefabs/Popup/") + n.name,
                               [n](GameObject& root) {
                                 // Wrapped in std::string to compare the text; == on two const
                                 // char* would compare addresses. Only the gold membership row
                                 // gives true here, and its `special` is false, so it gets icons
                                 // but no special part.
                                 Notice(root, n.title, n.special, std::string(n.name) == "PurchasedPopup_GoldMembership");
                               });

  resources.RegisterTemplate("Prefabs/Popup/LoadingPopup", [](GameObject& root) {
    Frame(root).AddComponent<PopupMenu>();
    Label(root, "Text", "Loading...");
  });
  resources.RegisterTemplate(InternetPopupMenu::kTemplatePath,
                             [](GameObject& root) { InternetPopupMenu::Build(Frame(root)); });

  resources.RegisterTemplate(kClaimed, [](GameObject& root) {
    auto* popup = Frame(root).AddComponent<ClaimedPopupMenu>();
    popup->moneyValue = Label(root, "Value");
    Button<ClaimedPopupMenu>(root, popup, "Claim", "Claim", [](ClaimedPopupMenu& p) { p.Claimed(); });
  });
  resources.RegisterTemplate(kInfo, [](GameObject& root) {
    auto* popup = Frame(root).AddComponent<InfoPopupMenu>();
    popup->m_Title = Label(root, "Title");
    popup->m_Description = Label(root, "Description");
    popup->m_Icon = GameObject::Create("Icon", &root)->AddComponent<engine::Image>();
    // This popup is built without a button, so hiding by itself is switched on together with its
    // delay.
    popup->m_AutoHide = true;
    popup->timePopupDelay = 2;
  });
  resources.RegisterTemplate(kError, [](GameObject& root) {
    auto* popup = Frame(root).AddComponent<ErrorPopupMenu>();
    popup->m_error = Label(root, "Error");
    Button<ErrorPopupMenu>(root, popup, "Close", "OK", [](ErrorPopupMenu& p) { p.OnBack(); });
  });
  resources.RegisterTemplate(kRewarded, [](GameObject& root) {
    auto* popup = Frame(root).AddComponent<RewardedPopupMenu>();
    Label(root, "Title", "Reward Claimed!");
    popup->moneyValue = Label(root, "Value");
    // Seen for the length of its fade-out, then it hides itself.
    auto* player = root.AddComponent<engine::Animation>();
    // The same clip goes into m_fadeOut and into the Animation on the root, so the popup can name
    // the clip and the player beside it has it to play.
    popup->m_fadeOut = engine::AnimationClip::Create("RewardedPopup_FadeOut", 1.0);
    player->AddClip(popup->m_fadeOut);
  });
  resources.RegisterTemplate(kTextTimer, [](GameObject& root) {
    auto* popup = Frame(root).AddComponent<TextTimerPopupMenu>();
    popup->timePopupDelay = 2;
    for (int i = 0; i < 3; ++i) {
      GameObject* row = GameObject::Create("Row" + std::to_string(i), &root);
      Label(*row, "Text");
      // `optionals` gets the row objects, not their labels, in the order Row0, Row1, Row2, so an
      // index picks a whole row.
      popup->optionals.emplace_back(row);
    }
  });
  resources.RegisterTemplate(kPresentationEvent, [](GameObject& root) {
    auto* popup = Frame(root).AddComponent<PresentationEventPopupMenu>();
    Label(root, "Title", "Battle Pass");
    Button<PresentationEventPopupMenu>(root, popup, "Go", "GO", [](PresentationEventPopupMenu& p) { p.OnGo_Clicked(); });
    Button<PresentationEventPopupMenu>(root, popup, "Close", "X", [](PresentationEventPopupMenu& p) { p.OnBack(); });
  });
}

}  // namespace shell_popups
