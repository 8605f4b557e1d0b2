#pragma once
// The content service's bundle seam: what the data-table loader needs of it. The download of
// configuration and scene bundles is built with the content service itself; until then no
// configuration bundle is ever opened and every table comes from the built-in resources (and,
// for the main tables, the writable folder).
#include <functional>
#include <memory>
#include <string>

#include "services/asset_bundle.h"

class AssetBundleManager {
 public:
  // The configuration bundle stored at `path`, or nullptr when there is none or it cannot be
  // opened. Answers nullptr until the content service reads bundle files.
  static std::shared_ptr<AssetBundle> GetConfigsAssetBundle(const std::string& path);

  // Set by the remote-configuration client when the service's dependencies are available (cloud
  // storage may then be used).
  static inline bool IsFirebaseInit = false;
  // Checks for a newer configuration bundle and answers exactly once with (success, saved path).
  // Least behaviour: no bundle is ever downloaded, so it answers at once with (true, "").
  static void FetchDataConfigsFromServerIfNeeded(std::function<void(bool, std::string)> callBack);
};
