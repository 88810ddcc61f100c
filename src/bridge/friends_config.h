#pragma once

#include "store/data_root.h"

namespace orlint {

/// The settings of the friends service, built afresh for each request.
struct FriendsConfig {
  std::optional<std::string> access_token;  ///< Nothing without a cloud sign-in.
};

/// Also keeps a copy in the data root of the roamnest.env that lies beside the program.
FriendsConfig load_friends_config(const StorePaths& paths);

}  // namespace orlint
