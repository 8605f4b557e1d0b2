/*
 * Two passes over the active part of a tree: content size fitters resize their rectangles first,
 * then layout groups place their children, so a group works with children whose fitters have
 * already run.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/ui/layout_group.h"

namespace engine {

void ContentSizeFitter::Fit() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt || (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained)) return;
  const Vec2 preferred = PreferredSizeOf(*rt);
  if (horizontalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(true, preferred.x);
  if (verticalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(false, preferred.y);
}

namespace {

void FitSizes(GameObject& go) {
  if (!go.activeInHierarchy()) return;
  // Children go first because a parent's preferred size can depend on the sizes they have just
  // taken.
  for (const auto& child : go.children())
    if (child) FitSizes(*child);
  for (auto* fitter : go.GetComponents<ContentSizeFitter>())
    if (fitter->enabled()) fitter->Fit();
}

void PlaceGroups(GameObject& go) {
  if (!go.activeInHierarchy()) return;
  for (auto* group : go.GetComponents<LayoutGroup>())
    if (group->enabled()) group->SetLayout();
  // Children come after their parent's group, which may resize them before their own groups lay
  // out.
  for (const auto& child : go.children())
    if (child) PlaceGroups(*child);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  FitSizes(root.gameObject());
  PlaceGroups(root.gameObject());
}

}  // namespace engine
