// Where the key log opens: beside the main window the first time, where the
// user left it later, always on a connected monitor and never too small.
#include <gtest/gtest.h>

#include <vector>

#include "keylog/export/KeyLogPlacement.h"

namespace kv::keylog::export_ {
namespace {

constexpr int kToolBar = 30;
const RECT kPrimary{0, 0, 1280, 1000};
const RECT kSecond{1280, 0, 2560, 1000};

struct PlacementCase {
    const char* name;
    RECT stored;
    RECT owner;
    std::vector<RECT> workAreas;
    RECT expected;
    // The other tool windows on screen.
    std::vector<RECT> open = {};
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, Rect) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(GetKeyLogRect(c.stored, c.owner, c.workAreas, kToolBar, c.open), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        // Never placed: beside the owner, on the side with more room, level
        // with its top, the toolbar and 120 pixels high.
        PlacementCase{"DefaultLeftOfOwnerNearRightEdge",
                      {},
                      {800, 100, 1200, 900},
                      {kPrimary},
                      {0, 100, 799, 250}},
        PlacementCase{
            "DefaultRightOnATie", {}, {440, 100, 840, 900}, {kPrimary}, {841, 100, 1280, 250}},
        // The owner hangs over both edges: the side left over is "negative";
        // the log gets its minimum width inside the screen instead.
        PlacementCase{"DefaultWithNoRoomOnEitherSide",
                      {},
                      {-10, 50, 1300, 900},
                      {kPrimary},
                      {0, 50, 120, 200}},
        PlacementCase{"DefaultOnTheOwnersMonitor",
                      {},
                      {1400, 100, 1800, 900},
                      {kPrimary, kSecond},
                      {1801, 100, 2560, 250}},
        PlacementCase{"DefaultWithoutMonitorsCountsA1024Screen",
                      {},
                      {800, 100, 1200, 900},
                      {},
                      {0, 100, 799, 250}},
        // The pop-up display beside the owner, no room on its other side:
        // below it, still to the work area's edge.
        PlacementCase{"DefaultBelowThePopUpDisplay",
                      {},
                      {100, 100, 500, 900},
                      {kPrimary},
                      {501, 231, 1280, 381},
                      {{501, 100, 701, 230}}},
        // A stored rectangle is used as it stands, whatever it covers.
        PlacementCase{"StoredOverThePopUpDisplay",
                      {501, 100, 900, 300},
                      {100, 100, 500, 900},
                      {kPrimary},
                      {501, 100, 900, 300},
                      {{501, 100, 701, 230}}},
        // Stored rectangles.
        PlacementCase{"StoredOnSecondMonitorStaysThere",
                      {1500, 200, 1900, 400},
                      {100, 100, 500, 900},
                      {kPrimary, kSecond},
                      {1500, 200, 1900, 400}},
        PlacementCase{"StoredAcrossTwoMonitorsMovesToTheLargerShare",
                      {1200, 100, 1400, 300},
                      {100, 100, 500, 900},
                      {kPrimary, kSecond},
                      {1280, 100, 1480, 300}},
        PlacementCase{"StoredWithOneCoordinateGetsMinimumSize",
                      {0, 0, 5, 0},
                      {100, 100, 500, 900},
                      {kPrimary},
                      {0, 0, 120, 80}},
        PlacementCase{"StoredInsideOutGetsMinimumSize",
                      {500, 500, 100, 100},
                      {100, 100, 500, 900},
                      {kPrimary},
                      {500, 500, 620, 580}},
        PlacementCase{"StoredTooLargeIsCutToTheWorkArea",
                      {-100, -100, 3000, 3000},
                      {100, 100, 500, 900},
                      {kPrimary},
                      {0, 0, 1280, 1000}},
        PlacementCase{"StoredOffEveryMonitorOpensBesideOwner",
                      {5000, 5000, 5400, 5200},
                      {100, 100, 500, 900},
                      {kPrimary},
                      {501, 100, 1280, 250}},
        PlacementCase{"StoredAtTheLimitsOfIntDoesNotOverflow",
                      {INT32_MAX, INT32_MAX, 0, 0},
                      {100, 100, 500, 900},
                      {kPrimary},
                      {501, 100, 1280, 250}},
        PlacementCase{"StoredPartlyOffScreenIsPulledIn",
                      {1200, 950, 1400, 1100},
                      {100, 100, 500, 900},
                      {kPrimary},
                      {1080, 850, 1280, 1000}}),
    [](const ::testing::TestParamInfo<PlacementCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kv::keylog::export_
