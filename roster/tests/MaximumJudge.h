// A judge of a build after a roster, from the model alone: the groups that
// the built timetable leaves short of a minimum because a member's maximum
// leaves no room for another placement of the group with it.
#pragma once

#include "model/EventDoc.h"

#include <string>
#include <vector>

namespace rostertest {

// Every group short of a minimum (its event minimum, a venue's minimum
// with venue limits, or its day minimum on a day it can be placed), with
// each member whose placements, counted over the whole timetable, reach a
// maximum that bars one more placement of the group towards it: its event
// maximum (without venue limits); with venue limits, the maximum of the
// venue of the shortfall, or of every venue that suits the group where it
// has one; its day maximum on the day of the shortfall, or on every day the
// group can be placed. One text each: "group: member (maximum)".
std::vector<std::string> ShortForAMaximum(const EventDoc& doc);

} // namespace rostertest
