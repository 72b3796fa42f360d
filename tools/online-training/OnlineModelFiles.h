#pragma once
// Writes a trained online model as the engine reads it: the template image
// "ja_JP_w_onlineFine.res.mmf" and the full class map "ja_JP_w_onlineIndex.res", each through the
// engine's own writer, into a temporary file that is then renamed.
#include <string>

#include "OnlineModelTrainer.h"

namespace velmora::onlinetraining {

// Raises std::runtime_error naming the file that could not be written.
void WriteOnlineModel(const TrainedOnlineModel& model, const std::string& directory);

}  // namespace velmora::onlinetraining
