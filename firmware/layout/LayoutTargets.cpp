/*
 * Holds the table of figures that the planner aims for and the checks compare against, one row per
 * routine in call order. The first five rows carry run and segment figures, the last five a first
 * piece and a shortest length instead; an empty optional means that the figure is not checked for
 * that routine.
 */
#include "firmware/layout/LayoutTargets.h"

namespace kv::firmware::layout {

const std::array<RoutineTarget, kRoutineCount>& routineTargets() {
    // Values are positional and follow the member order of RoutineTarget. The pieces, bytes and
    // whole-line columns must add up to kTotalPieces, kTotalBytes and kTotalWholeLinePieces,
    // because both levels are checked. Segment bytes must add up to the row's bytes, as in routine
    // 1: 1455 + 20434 + 0 + 58 = 21947.
    static const std::array<RoutineTarget, kRoutineCount> targets{{
        {1494,
         21947,
         1278,
         0x00030,
         0x3FFFF,
         1437,
         86,
         std::array{1455, 20434, 0, 58},
         std::array<LargestRun, 3>{
             {{0x19224, 0x1D949, 1173}, {0x17864, 0x17EAB, 103}, {0x1581C, 0x159D5, 30}}},
         {},
         {}},
        {1486,
         19458,
         1012,
         0x0002C,
         0x2FF8D,
         1326,
         184,
         std::array{10056, 1896, 7506, 0},
         std::array<LargestRun, 3>{
             {{0x01A8E, 0x02B0B, 306}, {0x2035C, 0x209C9, 107}, {0x209CA, 0x2102D, 107}}},
         {},
         {}},
        {1465,
         21833,
         1275,
         0x00668,
         0x31389,
         1417,
         68,
         std::array{11327, 8310, 2128, 68},
         std::array<LargestRun, 3>{
             {{0x159D6, 0x17863, 510}, {0x0763A, 0x084C1, 237}, {0x00800, 0x013EF, 194}}},
         {},
         {}},
        {1454,
         21644,
         1256,
         0x001B6,
         0x314F7,
         1424,
         110,
         std::array{8520, 1552, 10220, 1352},
         std::array<LargestRun, 3>{
             {{0x04322, 0x047E0, 78}, {0x001B6, 0x00566, 60}, {0x2D92A, 0x2DC91, 57}}},
         {},
         {}},
        {1477,
         15128,
         588,
         0x00002,
         0x30587,
         1071,
         532,
         std::array{7418, 3318, 3940, 452},
         std::array<LargestRun, 3>{
             {{0x13486, 0x13DE9, 156}, {0x1DCE2, 0x1DF9F, 44}, {0x232FA, 0x2353F, 38}}},
         {},
         {}},
        {1452, 20818, 1168, 0x0173C, 0x3117F, {}, {}, {}, {}, 0x13DEA, 1},
        {1452, 21458, 1243, 0x00000, 0x311B7, {}, {}, {}, {}, 0x09750, 1},
        {1441, 21552, 1258, 0x0A990, 0x30E7D, {}, {}, {}, {}, 0x248A0, 2},
        {1474, 22207, 1312, 0x0076A, 0x309F1, {}, {}, {}, {}, 0x30890, 2},
        {1023, 14986, 858, 0x00698, 0x302F7, {}, {}, {}, {}, 0x11990, 2},
    }};
    return targets;
}

}  // namespace kv::firmware::layout
