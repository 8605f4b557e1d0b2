/*
 * Sets the in-scene flag before requesting the teaser, whose delayed check reads it, and clears
 * the flag before hiding the teaser.
 */
#include "ads/teaser_helper.h"

#include "ads/monetizr_sponsored_manager.h"

void TeaserHelper::OnEnable() {
  IsActiveInScene = true;
  if (MonetizrSponsoredManager* sponsor = MonetizrSponsoredManager::Instance(); sponsor && sponsor->HasActiveCampaigns())
    sponsor->CheckAndActiveMonetizrFloatIcon();
}

void TeaserHelper::OnDisable() {
  IsActiveInScene = false;
  if (MonetizrSponsoredManager* sponsor = MonetizrSponsoredManager::Instance()) sponsor->HideTeaser();
}
