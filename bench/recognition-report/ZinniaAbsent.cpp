// The peer column of a report built without the zinnia library.
#include "ZinniaColumn.h"

namespace velmora::report {

PeerLoad LoadZinnia(const std::string&) {
    PeerLoad load;
    load.absentReason = "the report was built without zinnia";
    return load;
}

}  // namespace velmora::report
