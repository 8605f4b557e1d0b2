#pragma once
// Connectivity as the platform reports it; a reachable network is not tested further.
class NetworkUtils {
 public:
  static bool HasConnection();
};
