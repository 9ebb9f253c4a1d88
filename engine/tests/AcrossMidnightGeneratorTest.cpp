// The placement checks across midnight: two days the day definition links
// are on one time line, the later day's times a day on. Ann is in Band and
// Choir; Band has a placement on one day, and Choir's slot on the other is
// asked about by the quiet tests the build's search and the day grid's list
// use, by the check of a placed slot and by the clash repair of the re-fit.
#include "engine/Generator.h"
#include "engine/SelCounters.h"
#include "framework/MessageBox.h"
#include "model/EventDoc.h"
#include "testsupport/EventBuilder.h"

#include <gtest/gtest.h>

#include <string>

using testevent::EventBuilder;

namespace {

struct Case {
    const char* pWhy;
    bool bLinked;
    // Band's slot and day, Choir's slot and day ("Venue hh:mm-hh:mm").
    int iBandDay;
    const char* pBandVenue;
    const char* pBandTimes;
    int iChoirDay;
    const char* pChoirVenue;
    const char* pChoirTimes;
    bool bBandLocked;
    // What the tests answer for Choir's slot, travel 15 minutes allowed.
    bool bOverlap;
    bool bTooNear;
};

struct Bed {
    explicit Bed(const Case& c)
    {
        event.Days({"Mon", "Tue"}).TwentyFourHour().Venue("Hall").Venue("Barn");
        if (c.bLinked)
            event.Consecutive(0);
        event.VenueSlots(c.iBandDay, c.pBandVenue, {c.pBandTimes});
        event.VenueSlots(c.iChoirDay, c.pChoirVenue, {c.pChoirTimes});
        event.Participant("Ann Lee").Group("Band").Member("Band", "Ann Lee");
        event.Group("Choir").Member("Choir", "Ann Lee").Timetable();
        event.Place(c.iBandDay, c.pBandVenue, std::string(c.pBandTimes).substr(0, 5), "Band", c.bBandLocked);
        event.Doc().GetPreferences().SetAllowTravel(TRUE);
        event.Doc().GetPreferences().SetTravelMinutes(15);
    }
    EventBuilder event;
};

} // namespace

TEST(AcrossMidnightGenerator, ClashAndTravelTestsSeeTheLinkedDay)
{
    const Case a_cases[] = {
        {"touching at midnight in another venue", true, 0, "Barn", "23:00-24:00", 1, "Hall", "00:00-01:00", false,
         false, true},
        {"touching at midnight, days not linked", false, 0, "Barn", "23:00-24:00", 1, "Hall", "00:00-01:00", false,
         false, false},
        {"a quarter of an hour apart across midnight", true, 0, "Barn", "23:00-23:45", 1, "Hall", "00:00-01:00",
         false, false, false},
        {"a minute short across midnight", true, 0, "Barn", "23:00-23:46", 1, "Hall", "00:00-01:00", false, false,
         true},
        {"overlapping across midnight in the same venue", true, 0, "Barn", "23:00-25:00", 1, "Barn", "00:30-01:00",
         false, true, false},
        {"overlapping across midnight, days not linked", false, 0, "Barn", "23:00-25:00", 1, "Barn", "00:30-01:00",
         false, false, false},
        {"the later day's placement asked from the earlier day", true, 1, "Barn", "00:00-01:00", 0, "Hall",
         "23:00-23:50", true, false, true},
        {"a locked placement overlapping from the day before", true, 0, "Hall", "22:00-25:00", 1, "Barn",
         "00:00-00:30", true, true, false},
        {"far from midnight", true, 0, "Barn", "09:00-10:00", 1, "Hall", "09:00-10:00", true, false, false},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhy);
        Bed bed(c);
        EventDoc& doc = bed.event.Doc();
        const Timeslot& slot = bed.event.Slot(c.iChoirDay, c.pChoirVenue, std::string(c.pChoirTimes).substr(0, 5));
        const Day& day = doc.GetTimetable()->GetDay(c.iChoirDay);
        const int i_choir = doc.GetGroups().FindByKey(bed.event.GroupKey("Choir"));
        const Generator generator;
        EXPECT_EQ(generator.HasClashAt(&doc, day, slot, i_choir) != FALSE, c.bOverlap);
        TTLocArray a_locs;
        EXPECT_EQ(generator.FindClashLocations(&doc, slot, i_choir, a_locs, FALSE), c.bOverlap ? 1 : 0);
        if (c.bOverlap) {
            EXPECT_EQ(a_locs[0], TTLoc(c.iBandDay, bed.event.VenueIndex(c.pBandVenue), 0)) << "named on its own day";
        }
        a_locs.RemoveAll();
        EXPECT_EQ(generator.FindClashLocations(&doc, slot, i_choir, a_locs, TRUE), c.bOverlap && c.bBandLocked ? 1 : 0)
            << "the day grid's list asks of the locked ones";
        KeyList keys;
        generator.GetOverlappingGroups(&doc, slot, keys, FALSE);
        EXPECT_EQ(keys.Find(bed.event.GroupKey("Band")) >= 0, c.bOverlap) << "rostering's clash lists";
        a_locs.RemoveAll();
        EXPECT_EQ(generator.FindTravelClashLocations(&doc, i_choir, slot, a_locs), c.bTooNear ? 1 : 0);
        EXPECT_EQ(generator.CheckTravelTime(&doc, i_choir, slot, FALSE) == FALSE, c.bTooNear);
        EXPECT_EQ(generator.CheckTravelTime(&doc, i_choir, slot, TRUE) == FALSE, c.bTooNear && c.bBandLocked);

        // Choir placed and locked there: the check of a placed slot fails
        // with a clash asked from either day, and with too little travel
        // from the later one (the check looks back from each placement).
        ScriptedMessageBox boxes;
        bed.event.Place(c.iChoirDay, c.pChoirVenue, std::string(c.pChoirTimes).substr(0, 5), "Choir", true);
        const int i_venue = bed.event.VenueIndex(c.pChoirVenue);
        const int i_band_venue = bed.event.VenueIndex(c.pBandVenue);
        SelCounters counters(&doc, doc.GetTimetable(), TRUE);
        EXPECT_EQ(Generator(TRUE).VerifySlot(&doc, c.iChoirDay, day, i_venue, 0, counters) == FALSE,
                  c.bOverlap || (c.bTooNear && c.iChoirDay == 1));
        SelCounters band_counters(&doc, doc.GetTimetable(), TRUE);
        EXPECT_EQ(Generator(TRUE).VerifySlot(&doc, c.iBandDay, doc.GetTimetable()->GetDay(c.iBandDay), i_band_venue,
                                             0, band_counters) == FALSE,
                  c.bOverlap || (c.bTooNear && c.iBandDay == 1))
            << "from Band's day";

        // The re-fit's clash repair empties Band's slot unless it is
        // locked too; then the pair cannot be resolved.
        const bool b_meet = c.bOverlap || c.bTooNear;
        EXPECT_EQ(Generator(TRUE).CheckParticipantTimes(&doc, c.iChoirDay, i_venue, 0) != FALSE,
                  !(b_meet && c.bBandLocked));
        const Timeslot& band = doc.GetTimetable()->GetDay(c.iBandDay).GetVenueSlots(i_band_venue)[0];
        EXPECT_FALSE(slot.IsEmpty());
        EXPECT_EQ(band.IsEmpty() != FALSE, b_meet && !c.bBandLocked);
    }
}
