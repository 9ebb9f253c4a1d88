// The preferences sheet's rules without its windows: the defaults kept
// through the default group and participant, and every number with its
// range.
#include "sheets/PrefSheetRules.h"

#include "model/EventDoc.h"
#include "model/Group.h"
#include "model/Participant.h"
#include "model/Preferences.h"
#include "testsupport/EventBuilder.h"

#include <gtest/gtest.h>

TEST(PrefSheetRules, DefaultsRoundTripThroughTheDefaultGroupAndParticipant)
{
    testevent::EventBuilder event;
    event.Venue("Hall");
    Preferences prefs;
    // Each preference gets a value that differs from what an untouched Preferences might hold, so
    // the load and store are checked field by field.
    prefs.SetAllowTravel(FALSE);
    prefs.SetTravelMinutes(25);
    prefs.SetSkipBuildOptions(TRUE);
    prefs.SetReportFontSize(9);
    prefs.SetSuppressedMessages(0x15);
    prefs.GetGroupEventLimits() = SchedLim(SchedLim::e_range, 0, 2, 4);
    prefs.GetGroupDayLimits() = SchedLim(SchedLim::e_exact, 1, 0, 0);
    prefs.SetGroupRotation(Preferences::e_day_rotation);
    prefs.SetMaxGroupSize(12);
    prefs.GetPartEventLimits() = SchedLim(SchedLim::e_exact, 3, 0, 0);
    prefs.GetPartRosterLim() = RosterLim(SchedLim(SchedLim::e_range, 0, 1, 2));

    PrefGeneralFields fields;
    Group group;
    Participant participant;
    LoadPrefSheet(prefs, fields, group, participant);
    // FALSE for AllowTravel loads as 0, and TRUE for SkipBuildOptions loads as 1 at 453.
    EXPECT_EQ(0u, fields.uAllowTravel);
    EXPECT_EQ(25u, fields.uTravelMinutes);
    EXPECT_EQ(1u, fields.uNoBuildOptions);
    EXPECT_EQ(9u, fields.uFontSize);
    // The re-enable field loads as 0 whatever messages are suppressed.
    EXPECT_EQ(0u, fields.uReenableMessages);

    // Unchanged, the preferences come back as they were.
    Preferences back = prefs;
    // With the fields and entities unchanged, the store writes back the same limits, rotation and
    // group size.
    StorePrefSheet(back, fields, group, participant, &event.Doc());
    EXPECT_EQ(prefs.GetGroupEventLimits(), back.GetGroupEventLimits());
    EXPECT_EQ(prefs.GetGroupDayLimits(), back.GetGroupDayLimits());
    EXPECT_EQ(prefs.GetGroupRotation(), back.GetGroupRotation());
    EXPECT_EQ(prefs.GetMaxGroupSize(), back.GetMaxGroupSize());
    EXPECT_EQ(prefs.GetPartEventLimits(), back.GetPartEventLimits());
    // The roster limit is compared as its SchedLim part, the range it was built from.
    EXPECT_EQ(static_cast<const SchedLim&>(prefs.GetPartRosterLim()), static_cast<const SchedLim&>(back.GetPartRosterLim()));
    // With re-enable at 0, the suppressed messages are kept as they were.
    EXPECT_EQ(0x15u, back.GetSuppressedMessages());

    // What the pages changed in the entities reaches the preferences.
    group.SetMaxGroupSize(30);
    participant.SetDayLimits(SchedLim(SchedLim::e_exact, 2, 0, 0));
    fields.uAllowTravel = 1;
    fields.uTravelMinutes = 40;
    fields.uReenableMessages = 1;
    StorePrefSheet(back, fields, group, participant, &event.Doc());
    EXPECT_EQ(30, back.GetMaxGroupSize());
    EXPECT_EQ(SchedLim(SchedLim::e_exact, 2, 0, 0), back.GetPartDayLimits());
    EXPECT_TRUE(back.GetAllowTravel());
    EXPECT_EQ(40u, back.GetTravelMinutes());
    // Re-enable at 1 clears every suppressed message.
    EXPECT_EQ(0u, back.GetSuppressedMessages());
}

TEST(PrefSheetRules, NumbersAndTheirRanges)
{
    // Each case gives the text, the range, whether it is accepted, and the value it gives when
    // accepted.
    struct {
        const char* p_text;
        UINT u_min, u_max;
        bool b_ok;
        UINT u_value;
    } a_cases[] = {{"1", 1, 1440, true, 1},        {"1440", 1, 1440, true, 1440}, {" 30 ", 1, 1440, true, 30},
                   {"0", 1, 1440, false, 0},       {"2000", 1, 1440, false, 0},   {"", 1, 1440, false, 0},
                   {"12a", 1, 1440, false, 0},     {"3", 4, 24, false, 0},        {"25", 4, 24, false, 0},
                   {"99999999999999999999", 4, 24, false, 0}, {"4", 4, 24, true, 4}};
    for (const auto& c : a_cases) {
        UINT u_value = 0;
        std::string s_error;
        // A rejected text fails whether it is empty, not all digits, too large to hold, or outside
        // the range. " 30 " is accepted, so spaces around the number do not matter.
        EXPECT_EQ(c.b_ok, ParsePrefNumber(c.p_text, c.u_min, c.u_max, u_value, s_error) != FALSE) << c.p_text;
        if (c.b_ok)
            EXPECT_EQ(c.u_value, u_value);
        else
            EXPECT_EQ("Please enter an integer between " + std::to_string(c.u_min) + " and " + std::to_string(c.u_max) + ".",
                      s_error);
    }

    PrefGeneralFields fields;
    fields.uTravelMinutes = 0;
    fields.uFontSize = 30;
    // Clamp moves each field to its nearest bound: travel minutes to 1 to 1440, font size to 4 to
    // 24. Here 0 becomes 1 and 30 becomes 24.
    fields.Clamp();
    EXPECT_EQ(1u, fields.uTravelMinutes);
    EXPECT_EQ(24u, fields.uFontSize);
    fields.uTravelMinutes = 5000;
    fields.uFontSize = 2;
    // From the other side, 5000 becomes 1440 and 2 becomes 4.
    fields.Clamp();
    EXPECT_EQ(1440u, fields.uTravelMinutes);
    EXPECT_EQ(4u, fields.uFontSize);
}
