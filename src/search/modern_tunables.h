// Every constant of the modern search style in one place. Depths are in plies
// unless a name says otherwise; scores are in 1/1000 pawn, like the evaluation.
#pragma once

namespace modern {

// Step: razoring. A node this shallow whose static value lies this far per ply
// below alpha drops into the capture search: at the last ply for good, at the
// one above when the capture search fails low too.
constexpr int kRazorDepth = 2;
constexpr int kRazorMargin = 4000;

// Step: reverse futility (static null move). A node whose static value beats
// beta by this margin per ply of remaining depth is taken to fail high.
constexpr int kBetaPruneDepth = 8;
constexpr int kBetaMargin = 850;

// Step: null move. The reduction grows with the depth and with how far the static
// value lies above beta; at this depth or more a fail high is verified by a
// reduced search without the null move, so that zugzwang cannot fake a cut-off.
constexpr int kNullMoveMinDepth = 2;
constexpr int kNullMoveBaseReduction = 4;
constexpr int kNullMoveDepthDivisor = 4;
constexpr int kNullMoveEvalDivisor = 2000;
constexpr int kNullMoveEvalMaxReduction = 3;
constexpr int kNullMoveVerifyDepth = 8;

// Step: internal iterative reduction. A node this deep without a table move is
// searched one ply shallower: its first iteration will find the move.
constexpr int kIirDepth = 4;

// Step: extension of a pawn's push to its seventh rank (or a far passer's), in
// 1/60 ply.
constexpr int kPawnPushExtension = 45;

// Step: futility pruning of quiet moves near the leaves.
constexpr int kFutilityDepth = 8;
constexpr int kFutilityMarginBase = 920;
constexpr int kFutilityMarginPerPly = 590;

// Step: late-move pruning. At this depth or less, quiet moves after the first
// kLmpBase + depth^2 (halved when the position is not improving) are skipped.
constexpr int kLmpDepth = 8;
constexpr int kLmpBase = 3;

// Step: continuation-history pruning. Near the leaves, a quiet move that has
// done badly after the previous move (counter term) or the one before it
// (follow-up term) is skipped: [improving] depth and history limits.
constexpr int kCounterPruneDepth[2] = {3, 2};
constexpr int kCounterPruneLimit[2] = {0, -1000};
constexpr int kFollowUpPruneDepth[2] = {3, 2};
constexpr int kFollowUpPruneLimit[2] = {-2000, -4000};

// Step: exchange pruning near the leaves: moves that lose more than this.
constexpr int kSeePruneDepth = 8;
constexpr int kSeeQuietMarginPerPly = -640;
constexpr int kSeeCaptureMarginPerPly2 = -190;

// Step: late-move reductions, from log(depth) * log(move number) / kLmrDivisor.
constexpr int kLmrMinDepth = 3;
constexpr double kLmrBase = 0.75;
constexpr double kLmrDivisor = 2.25;
constexpr int kLmrHistoryDivisor = 5000;

// The root window: this far on each side of the last iteration's score; a side
// that fails moves out by the width, which grows by this percentage each time.
constexpr int kAspirationWindow = 150;
constexpr int kAspirationGrowthPercent = 50;

// Quiescence: captures whose gain cannot bring the score this close to alpha.
constexpr int kQsDeltaMargin = 1000;

// Correction of the static value by pawn structure: at most this much either
// way, kept in 1/kCorrectionGrain units; a search of d plies weighs
// (d + 1) / kCorrectionWeightTotal in the running mean, at most
// kCorrectionWeightMax / kCorrectionWeightTotal.
constexpr int kCorrectionMax = 1500;
constexpr int kCorrectionGrain = 256;
constexpr int kCorrectionWeightTotal = 256;
constexpr int kCorrectionWeightMax = 16;

// History tables: each counter stays within +-kHistoryMax.
constexpr int kHistoryMax = 16384;
constexpr int kHistoryBonusCap = 400;

// Captures are ordered by victim and attacker, weighted by this, plus their own
// history divided by this.
constexpr int kCaptureOrderWeight = 8;
constexpr int kCaptureHistoryDivisor = 8;

}  // namespace modern
