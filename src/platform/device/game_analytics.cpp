/*
 * Gives the lower-case words for the progression and resource enums; an unlisted status becomes
 * "unknown", while every flow other than Source becomes "sink".
 */
#include "platform/device/game_analytics.h"

namespace mu {

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "unknown";
}

const char* ResourceFlowName(ResourceFlow flow) { return flow == ResourceFlow::Source ? "source" : "sink"; }

}  // namespace mu
